#pragma once
#include "platform/db/EngineError.h"

#include <QString>
#include <functional>

namespace testhelpers {

// Runs `f` and returns the engine code of the EDBEngineError it raises (0 when none); with
// `message`, the error's message goes there.
inline int engineCode(const std::function<void()> &f, QString *message = nullptr)
{
    try {
        f();
    } catch (const EDBEngineError &e) {
        if (message)
            *message = e.message();
        return e.errorCode();
    }
    return 0;
}

} // namespace testhelpers

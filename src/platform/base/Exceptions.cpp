/*
 * Gives a printable class name and message for any standard exception, asking the program's own
 * Exception first and falling back to the runtime's type name and what().
 */
#include "platform/base/Exceptions.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace base {

QString exceptionClassName(const std::exception &e)
{
    if (auto *own = dynamic_cast<const Exception *>(&e))
        return own->className();
    const char *mangled = typeid(e).name();
    int status = 0;
    // __cxa_demangle allocates the text with malloc, hence std::free; if it fails, the mangled
    // name is returned instead.
    std::unique_ptr<char, void (*)(void *)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return QString::fromUtf8(status == 0 && name ? name.get() : mangled);
}

QString exceptionMessage(const std::exception &e)
{
    if (auto *own = dynamic_cast<const Exception *>(&e))
        return own->message();
    return QString::fromUtf8(e.what());
}

} // namespace base

/*
 * Takes the place of the current message responder and hands it back on destruction, so nested
 * responders must go in reverse order of creation. Each request passes through respond(), which
 * runs the pending action, picks an answer and records both for the test to read.
 */
#include "support/MessageResponder.h"

#include <gtest/gtest.h>

namespace testhelpers {

MessageResponder::MessageResponder() : m_previous(ui::setMessageResponder(this)) {}

MessageResponder::~MessageResponder()
{
    ui::setMessageResponder(m_previous);
}

void MessageResponder::answer(ui::MessageAnswer next)
{
    m_script.append(next);
}

void MessageResponder::answer(std::initializer_list<ui::MessageAnswer> next)
{
    for (ui::MessageAnswer a : next)
        m_script.append(a);
}

void MessageResponder::onShown(std::function<void(const ui::MessageRequest &)> action)
{
    m_onShown = std::move(action);
}

QStringList MessageResponder::texts() const
{
    QStringList list;
    for (const Shown &s : m_shown)
        list.append(s.request.text);
    return list;
}

QStringList MessageResponder::captions() const
{
    QStringList list;
    for (const Shown &s : m_shown)
        list.append(s.request.caption);
    return list;
}

const ui::MessageRequest &MessageResponder::last() const
{
    // Static, so the reference returned after the failure stays valid.
    static const ui::MessageRequest none;
    if (m_shown.isEmpty()) {
        ADD_FAILURE() << "no message box was shown";
        return none;
    }
    return m_shown.last().request;
}

void MessageResponder::clear()
{
    m_script.clear();
    m_shown.clear();
}

ui::MessageAnswer MessageResponder::respond(const ui::MessageRequest &request)
{
    // The action is moved out before it runs, so it fires once and may itself call onShown() for
    // the following box. It runs before the script is read, so an answer it queues on an empty
    // script is used for this box.
    if (m_onShown) {
        auto action = std::move(m_onShown);
        m_onShown = nullptr;
        action(request);
    }
    const bool scripted = !m_script.isEmpty();
    const ui::MessageAnswer a = scripted ? m_script.takeFirst() : ui::escapeAnswer(request.buttons);
    m_shown.append({request, a, scripted});
    return a;
}

} // namespace testhelpers

#pragma once
#include "platform/ui/MessageBox.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace testhelpers {

// Answers the program's message boxes in a test and keeps the list of boxes shown. Installed
// while it lives (the responder it replaced comes back afterwards). Answers are taken from the
// script in order; a box beyond the script gets its escape answer (Ok for a plain box, No for
// Yes/No, Cancel where there is one).
class MessageResponder : public ui::MessageResponder
{
public:
    struct Shown
    {
        ui::MessageRequest request;
        ui::MessageAnswer answer;
        bool scripted; // the answer came from the script
    };

    MessageResponder();
    ~MessageResponder() override;
    MessageResponder(const MessageResponder &) = delete;
    MessageResponder &operator=(const MessageResponder &) = delete;

    // Queues the answers for the next boxes.
    void answer(ui::MessageAnswer next);
    void answer(std::initializer_list<ui::MessageAnswer> next);
    // Runs `action` when the next box is shown (before it is answered), e.g. to look at the
    // windows while the box is up.
    void onShown(std::function<void(const ui::MessageRequest &)> action);

    const QList<Shown> &shown() const { return m_shown; }
    int count() const { return int(m_shown.size()); }
    QStringList texts() const;
    QStringList captions() const;
    // The last box shown; fails the test when there is none.
    const ui::MessageRequest &last() const;
    // Answers queued but not used.
    int unusedAnswers() const { return int(m_script.size()); }
    void clear();

    ui::MessageAnswer respond(const ui::MessageRequest &request) override;

private:
    ui::MessageResponder *m_previous = nullptr;
    QList<ui::MessageAnswer> m_script;
    QList<Shown> m_shown;
    std::function<void(const ui::MessageRequest &)> m_onShown;
};

} // namespace testhelpers

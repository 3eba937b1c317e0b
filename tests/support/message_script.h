#pragma once

#include "platform/message_box.h"

#include <QList>
#include <QStringList>

/// Answers the program's message boxes for one test. Each box is recorded; it takes the next scripted
/// answer, and a box with no answer left fails the test at once (answered Cancel, so nothing blocks).
/// Installed for the object's lifetime.
class MessageScript {
public:
    MessageScript();
    ~MessageScript();
    MessageScript(const MessageScript&) = delete;
    MessageScript& operator=(const MessageScript&) = delete;

    /// Queues the answer for the next box; `times` boxes in a row get it.
    void answer(MessageAnswer answer, int times = 1);
    /// Queues the answer for the next box, given with its check box checked (a box without one fails the test).
    void answerChecked(MessageAnswer answer);

    const QList<MessageRequest>& shown() const { return m_shown; }
    QStringList texts() const;
    /// Answers queued but not used yet.
    int pending() const { return int(m_answers.size()); }

private:
    QList<MessageRequest> m_shown;
    struct Answer {
        MessageAnswer answer;
        bool checked;
    };
    QList<Answer> m_answers;
};

/*
 * Stands in for the user at message boxes: a responder installed by the constructor takes answers
 * from a first-in, first-out queue, which a test fills before the box appears.
 */
#include "support/message_script.h"

#include <QTest>

MessageScript::MessageScript() {
    setMessageResponder([this](MessageRequest& request) {
        // Copied before the answer is written, so the record keeps the check state the box was
        // opened with.
        m_shown.append(request);
        if (m_answers.isEmpty()) {
            const QByteArray what = "unscripted message box: " + request.text.toUtf8();
            QTest::qFail(what.constData(), __FILE__, __LINE__);
            return MessageAnswer::Cancel;
        }
        const Answer next = m_answers.takeFirst();
        if (next.checked && request.checkText.isEmpty())
            QTest::qFail("a check box was to be checked in a message box without one", __FILE__, __LINE__);
        request.checked = next.checked;
        return next.answer;
    });
}

MessageScript::~MessageScript() {
    // The responder captures this object, so it must not outlast it.
    setMessageResponder({});
}

void MessageScript::answer(MessageAnswer a, int times) {
    for (int i = 0; i < times; ++i)
        m_answers.append({a, false});
}

void MessageScript::answerChecked(MessageAnswer a) {
    m_answers.append({a, true});
}

QStringList MessageScript::texts() const {
    QStringList result;
    for (const MessageRequest& r : m_shown)
        result.append(r.text);
    return result;
}

#include "support/message_script.h"

#include <QTest>

MessageScript::MessageScript() {
    setMessageResponder([this](const MessageRequest& request) {
        m_shown.append(request);
        if (m_answers.isEmpty()) {
            const QByteArray what = "unscripted message box: " + request.text.toUtf8();
            QTest::qFail(what.constData(), __FILE__, __LINE__);
            return MessageAnswer::Cancel;
        }
        return m_answers.takeFirst();
    });
}

MessageScript::~MessageScript() {
    setMessageResponder({});
}

void MessageScript::answer(MessageAnswer a, int times) {
    for (int i = 0; i < times; ++i)
        m_answers.append(a);
}

QStringList MessageScript::texts() const {
    QStringList result;
    for (const MessageRequest& r : m_shown)
        result.append(r.text);
    return result;
}

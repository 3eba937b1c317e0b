// The real message box, as the user meets it, for the buttons in the program's own words: what each button
// says, which one Enter and Esc press, and what the box returns.

#include "filesystem/test_hooks.h"
#include "platform/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
/// What one look at the open box saw.
struct Seen {
    QString caption;
    QString text;
    QStringList buttons;
    QString defaultButton;
};

QStringList buttonTexts(const QMessageBox* box) {
    QStringList texts;
    for (QAbstractButton* button : box->buttons())
        texts << button->text().remove(u'&');
    texts.sort();
    return texts;
}
} // namespace

class TestMessageBox : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void folderQuestions_data();
    void folderQuestions();
};

void TestMessageBox::initTestCase() {
    // The real box is what is tested here; elsewhere in the tests an unanswered box ends the process.
    setUnscriptedMessagesAbortForTest(false);
    setMessageResponder({});
}

void TestMessageBox::folderQuestions_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("defaultButton");
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("answer");
    const int filing = int(MessageButtons::CreateFolderCancel);
    const int editing = int(MessageButtons::CreateFolderKeepCancel);
    const QStringList two{QStringLiteral("Cancel"), QStringLiteral("Create Folder")};
    const QStringList three{QStringLiteral("Cancel"), QStringLiteral("Create Folder"), QStringLiteral("Keep")};
    // Enter never makes a folder.
    QTest::newRow("filing: Enter") << filing << two << "Cancel"
                                   << "Enter" << int(MessageAnswer::Cancel);
    QTest::newRow("filing: Esc") << filing << two << "Cancel"
                                 << "Esc" << int(MessageAnswer::Cancel);
    QTest::newRow("filing: Create Folder") << filing << two << "Cancel"
                                           << "Create Folder" << int(MessageAnswer::CreateFolder);
    QTest::newRow("editing: Enter") << editing << three << "Keep"
                                    << "Enter" << int(MessageAnswer::Keep);
    QTest::newRow("editing: Esc") << editing << three << "Keep"
                                  << "Esc" << int(MessageAnswer::Cancel);
    QTest::newRow("editing: Create Folder") << editing << three << "Keep"
                                            << "Create Folder" << int(MessageAnswer::CreateFolder);
    QTest::newRow("editing: Cancel") << editing << three << "Keep"
                                     << "Cancel" << int(MessageAnswer::Cancel);
}

void TestMessageBox::folderQuestions() {
    QFETCH(int, buttons);
    QFETCH(QStringList, texts);
    QFETCH(QString, defaultButton);
    QFETCH(QString, press);
    QFETCH(int, answer);
    Seen seen;
    bool answered = false;
    // Runs inside the box's own event loop, until the box is up; it goes with this function.
    QTimer poll;
    poll.setInterval(0);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        seen = {box->windowTitle(), box->text(), buttonTexts(box),
                box->defaultButton() ? box->defaultButton()->text().remove(u'&') : QString()};
        answered = true;
        if (press == u"Enter")
            QTest::keyClick(box, Qt::Key_Return);
        else if (press == u"Esc")
            QTest::keyClick(box, Qt::Key_Escape);
        else
            for (QAbstractButton* button : box->buttons())
                if (button->text().remove(u'&') == press)
                    button->click();
    });
    poll.start();
    const MessageAnswer given = messageBox(QStringLiteral("The folder /media/card/DCIM does not exist."),
                                           MessageIcon::Warning, MessageButtons(buttons));
    QVERIFY2(answered, "no message box came up");
    QCOMPARE(seen.caption, QStringLiteral("Pictosort"));
    QCOMPARE(seen.text, QStringLiteral("The folder /media/card/DCIM does not exist."));
    QCOMPARE(seen.buttons, texts);
    QCOMPARE(seen.defaultButton, defaultButton);
    QCOMPARE(int(given), answer);
}

QTEST_MAIN(TestMessageBox)
#include "tst_message_box.moc"

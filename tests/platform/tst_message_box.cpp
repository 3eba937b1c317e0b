// The real message box, as the user meets it, for the buttons in the program's own words: what each button
// says, which one Enter and Esc press, and what the box returns.

#include "filesystem/test_hooks.h"
#include "platform/message_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
/// What one look at the open box saw.
struct Seen {
    // An empty caption also means that no box was seen, which is how sameNameQuestion notices a
    // box that never came up.
    QString caption;
    QString text;
    QStringList buttons;
    // Empty when the box has no default button.
    QString defaultButton;
};

// Lists the button texts without the & that marks a shortcut letter. text() returns a copy, so
// removing the & leaves the button itself as it was.
QStringList buttonTexts(const QMessageBox* box) {
    QStringList texts;
    for (QAbstractButton* button : box->buttons())
        texts << button->text().remove(u'&');
    // Button order follows the platform's dialog layout, so the list is sorted. The expected lists
    // in the tests must be in sorted order too.
    texts.sort();
    return texts;
}

/// What the open box shows.
Seen look(QMessageBox* box) {
    // The values follow the order of the fields in Seen; a field added or moved there has to be
    // added or moved here.
    return {box->windowTitle(), box->text(), buttonTexts(box),
            box->defaultButton() ? box->defaultButton()->text().remove(u'&') : QString()};
}

/// Answers the box as the user does: "Enter" and "Esc" by their keys, else the button with that text.
void pressIn(QMessageBox* box, const QString& press) {
    // The keys go to the box rather than to a button, so the box itself decides which button they
    // press. Any other text must equal a button's text without its &; if none matches, nothing is
    // clicked and the box stays open.
    if (press == u"Enter")
        QTest::keyClick(box, Qt::Key_Return);
    else if (press == u"Esc")
        QTest::keyClick(box, Qt::Key_Escape);
    else
        for (QAbstractButton* button : box->buttons())
            if (button->text().remove(u'&') == press)
                button->click();
}
} // namespace

// Each test starts a timer, calls messageBox(), which does not return until the box is answered,
// and lets the timer look at the box and answer it.
class TestMessageBox : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void folderQuestions_data();
    void folderQuestions();
    void sameNameQuestion_data();
    void sameNameQuestion();
};

void TestMessageBox::initTestCase() {
    // The real box is what is tested here; elsewhere in the tests an unanswered box ends the process.
    setUnscriptedMessagesAbortForTest(false);
    // With no responder set, the answer comes from the key or click that pressIn sends.
    setMessageResponder({});
}

void TestMessageBox::folderQuestions_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("defaultButton");
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("answer");
    // The enum values travel as int, which a test column holds without further registration;
    // folderQuestions turns them back with MessageButtons(buttons).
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
    // With three buttons the two keys part: Enter takes the default, Keep, while Esc still
    // cancels.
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
    // An interval of 0 fires on each pass of the event loop, so a look that comes before the box
    // is up simply returns and is tried again.
    poll.setInterval(0);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stopped before the press, so the box is looked at and answered once.
        poll.stop();
        // The look must come before the press, which closes the box.
        seen = look(box);
        answered = true;
        pressIn(box, press);
    });
    // Started before messageBox(), since nothing after that call runs until the box is answered.
    poll.start();
    const MessageAnswer given = messageBox(QStringLiteral("The folder /media/card/DCIM does not exist."),
                                           MessageIcon::Warning, MessageButtons(buttons));
    // Checked first, so that a box that never came up is reported as such and not as a wrong
    // caption.
    QVERIFY2(answered, "no message box came up");
    QCOMPARE(seen.caption, QStringLiteral("Pictosort"));
    QCOMPARE(seen.text, QStringLiteral("The folder /media/card/DCIM does not exist."));
    QCOMPARE(seen.buttons, texts);
    QCOMPARE(seen.defaultButton, defaultButton);
    QCOMPARE(int(given), answer);
}

void TestMessageBox::sameNameQuestion_data() {
    QTest::addColumn<QString>("press");
    QTest::addColumn<bool>("check");
    QTest::addColumn<int>("answer");
    // Enter loses nothing; Esc files nothing.
    QTest::newRow("Enter") << "Enter" << false << int(MessageAnswer::KeepBoth);
    QTest::newRow("Esc") << "Esc" << false << int(MessageAnswer::Skip);
    QTest::newRow("Replace") << "Replace" << false << int(MessageAnswer::Replace);
    // Ticking the check box leaves the answer the same as in the row above; the tick comes back
    // separately, in forSession.checked.
    QTest::newRow("Replace, for the session") << "Replace" << true << int(MessageAnswer::Replace);
    QTest::newRow("Skip, for the session") << "Skip" << true << int(MessageAnswer::Skip);
}

void TestMessageBox::sameNameQuestion() {
    QFETCH(QString, press);
    QFETCH(bool, check);
    QFETCH(int, answer);
    QWidget owner;
    owner.show();
    Seen seen;
    // Stays empty if the box has no check box, and the comparison with the expected label then
    // fails.
    QString checkText;
    QWidget* parent = nullptr;
    QTimer poll;
    poll.setInterval(0);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        seen = look(box);
        // Kept now, as the box may be gone once messageBox() has returned.
        parent = box->parentWidget();
        if (box->checkBox()) {
            checkText = box->checkBox()->text();
            if (check)
                box->checkBox()->click();
        }
        pressIn(box, press);
    });
    poll.start();
    MessageCheck forSession{QStringLiteral("Do this for the rest of this session")};
    const MessageAnswer given =
        messageBox(QStringLiteral("Cats already holds another IMG_0069.JPG."), MessageIcon::Warning,
                   MessageButtons::ReplaceKeepBothSkip, &owner, &forSession);
    QCOMPARE(seen.caption, QStringLiteral("Pictosort"));
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    QCOMPARE(seen.buttons, (QStringList{"Keep Both", "Replace", "Skip"}));
    QCOMPARE(seen.defaultButton, QStringLiteral("Keep Both"));
    QCOMPARE(checkText, QStringLiteral("Do this for the rest of this session"));
    QCOMPARE(parent, &owner);
    QCOMPARE(int(given), answer);
    QCOMPARE(forSession.checked, check);
}

// Widgets need a QApplication, which this main creates.
QTEST_MAIN(TestMessageBox)
#include "tst_message_box.moc"

// Edit › Undo and Redo through the real window: every kind of step taken back and done again, the files
// checked byte for byte, the trash, the menu's texts, and the picture selected again after an undo.

#include "filing/sorting_fixture.h"
#include "history/filing_history.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QRadioButton>
#include <sys/stat.h>

using namespace sorting;

namespace {
struct UndoSorting : Sorting {
    QString cats = targetFolder(QStringLiteral("Cats"));

    explicit UndoSorting(const QString& historyFolder = {},
                         const QStringList& names = {QStringLiteral("a.jpg"), QStringLiteral("b.jpg"),
                                                     QStringLiteral("c.jpg")})
        : Sorting(historyFolder) {
        addTarget(QStringLiteral("Cats"), cats);
        showPictures(names);
        clickFile(0);
    }

    QAction* undoAction() const { return widget<QAction>(mainWindow(), "undoAction"); }
    QAction* redoAction() const { return widget<QAction>(mainWindow(), "redoAction"); }
    QAction* skipStepAction() const { return widget<QAction>(mainWindow(), "skipStepAction"); }
    /// Opens the Edit menu's texts afresh, as showing the menu does.
    void openEditMenu() const { emit widget<QMenu>(mainWindow(), "editMenu")->aboutToShow(); }
};
} // namespace

class TestUndo : public QObject {
    Q_OBJECT
private slots:
    void eachStepUndoneAndRedone_data();
    void eachStepUndoneAndRedone();
    void changedFileIsLeftWhereItIs();
    void refusedStepIsSkipped_data();
    void refusedStepIsSkipped();
    void skippedStepStaysSkippedElsewhere();
    void samePictureCopiedTwiceIsUndoneTwice();
    void nothingToUndo();
    void undoTakesOnlyTheStepItNames();
    void undoInTheSortingView();
    void linkedJournalIsSaidOnOpening();
    void fullStateDiskIsSaidOnce();
};

void TestUndo::eachStepUndoneAndRedone_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("undoText");
    QTest::newRow("move") << "move"
                          << "Undo Move of a.jpg to Cats";
    QTest::newRow("copy") << "copy"
                          << "Undo Copy of a.jpg to Cats";
    QTest::newRow("delete") << "delete"
                            << "Undo Delete of a.jpg";
    QTest::newRow("move over a different a.jpg") << "replace"
                                                 << "Undo Move of a.jpg to Cats";
}

void TestUndo::eachStepUndoneAndRedone() {
    QFETCH(QString, step);
    QFETCH(QString, undoText);
    UndoSorting s;
    const QString source = s.picture(QStringLiteral("a.jpg"));
    const QString filed = s.cats + QStringLiteral("/a.jpg");
    const QByteArray picture = readAll(source);
    const QByteArray older = "an older a.jpg";
    if (step == u"replace")
        QVERIFY(writeFile(filed, older));
    QVERIFY(!s.undoAction()->isEnabled());

    if (step == u"copy")
        QTest::mouseClick(copyOption(s.mainWindow()), Qt::LeftButton);
    if (step == u"delete") {
        s.messages.answer(MessageAnswer::Ok, 0);
        QTest::mouseClick(deleteFileButton(s.mainWindow()), Qt::LeftButton);
    } else {
        s.doubleClickTarget(0);
    }
    // A copy leaves the picture in its place, so it stays selected; otherwise the next one is.
    QCOMPARE(s.files()->fileName(), step == u"copy" ? QStringLiteral("a.jpg") : QStringLiteral("b.jpg"));
    QVERIFY(s.undoAction()->isEnabled());
    QCOMPARE(s.undoAction()->text(), undoText);

    // Undo: every file where it was before, and the picture selected again.
    s.undoAction()->trigger();
    QCOMPARE(readAll(source), picture);
    QCOMPARE(s.files()->fileName(), QStringLiteral("a.jpg"));
    QTRY_VERIFY(previewShows(preview(s.mainWindow()), colourOf(0)));
    if (step == u"replace") {
        QCOMPARE(readAll(filed), older);
        QCOMPARE(entries(s.trashFiles()), QStringList());
    } else {
        QVERIFY(!QFile::exists(filed));
    }
    // A copy taken back goes to the trash, never unlinked: the user may have changed it.
    QCOMPARE(entries(s.trashFiles()), step == u"copy" ? QStringList{QStringLiteral("a.jpg")} : QStringList());
    QCOMPARE(entries(s.trashInfo()).size(), entries(s.trashFiles()).size());
    QVERIFY(!s.undoAction()->isEnabled());
    QVERIFY(s.redoAction()->isEnabled());
    QCOMPARE(s.redoAction()->text(), QString(undoText).replace(0, 4, QStringLiteral("Redo")));

    // Redo does the step again.
    s.redoAction()->trigger();
    if (step == u"delete") {
        QVERIFY(!QFile::exists(source));
        QCOMPARE(entries(s.trashFiles()), QStringList{QStringLiteral("a.jpg")});
    } else {
        QCOMPARE(readAll(filed), picture);
        QCOMPARE(QFile::exists(source), step == u"copy");
    }
    if (step == u"replace")
        QCOMPARE(readAll(s.trashFiles() + QStringLiteral("/a.jpg")), older);
    s.openEditMenu();
    QCOMPARE(s.undoAction()->text(), undoText);
    QCOMPARE(s.messages.shown().size(), 0);
}

void TestUndo::changedFileIsLeftWhereItIs() {
    UndoSorting s;
    s.doubleClickTarget(0);
    const QString filed = s.cats + QStringLiteral("/a.jpg");
    QVERIFY(writeFile(filed, "changed by another program"));
    s.messages.answer(MessageAnswer::Ok);
    s.undoAction()->trigger();
    QCOMPARE(s.messages.texts(),
             QStringList{QStringLiteral("a.jpg in Cats was changed since it was moved; it was left where it is.\n"
                                        "Skip This Step leaves it as it is for good, and Undo then takes the step "
                                        "before it.")});
    QCOMPARE(s.messages.shown().first().icon, MessageIcon::Warning);
    QCOMPARE(s.messages.shown().first().buttons, MessageButtons::OkSkipStep);
    QCOMPARE(readAll(filed), QByteArray("changed by another program"));
    QVERIFY(!QFile::exists(s.picture(QStringLiteral("a.jpg"))));
    // The step stays in the history.
    QVERIFY(s.undoAction()->isEnabled());
    QCOMPARE(s.undoAction()->text(), QStringLiteral("Undo Move of a.jpg to Cats"));
}

void TestUndo::refusedStepIsSkipped_data() {
    QTest::addColumn<bool>("fromTheMessage");
    QTest::newRow("Skip This Step in the refusal's message") << true;
    QTest::newRow("Edit > Skip This Step after the refusal") << false;
}

void TestUndo::refusedStepIsSkipped() {
    // Another program wrote to b.jpg in Cats, so its move cannot be undone; set aside, Undo reaches a.jpg's.
    QFETCH(bool, fromTheMessage);
    UndoSorting s;
    QVERIFY(!s.skipStepAction()->isEnabled());
    s.doubleClickTarget(0);
    s.doubleClickTarget(0);
    QVERIFY(s.window.settle());
    const QString b = s.cats + QStringLiteral("/b.jpg");
    QVERIFY(writeFile(b, "changed by another program"));
    QCOMPARE(s.undoAction()->text(), QStringLiteral("Undo Move of b.jpg to Cats"));
    QVERIFY(s.skipStepAction()->isEnabled());

    s.messages.answer(fromTheMessage ? MessageAnswer::SkipStep : MessageAnswer::Ok);
    s.undoAction()->trigger();
    QVERIFY(s.window.settle());
    QCOMPARE(s.messages.shown().size(), 1);
    QVERIFY(s.messages.texts().first().startsWith(QStringLiteral("b.jpg in Cats was changed since it was moved")));
    if (!fromTheMessage) {
        QCOMPARE(s.undoAction()->text(), QStringLiteral("Undo Move of b.jpg to Cats"));
        s.skipStepAction()->trigger();
        QVERIFY(s.window.settle());
    }
    QCOMPARE(s.undoAction()->text(), QStringLiteral("Undo Move of a.jpg to Cats"));
    QCOMPARE(s.mainWindow()->lastAction(), QStringLiteral("Skipped: Move of b.jpg to Cats. It stays as it is, and "
                                                          "neither Undo nor Redo will take it again."));
    QCOMPARE(readAll(b), QByteArray("changed by another program"));
    QVERIFY(!QFile::exists(s.picture(QStringLiteral("b.jpg"))));
    QVERIFY(!s.redoAction()->isEnabled());

    s.undoAction()->trigger();
    QVERIFY(s.window.settle());
    QVERIFY(QFile::exists(s.picture(QStringLiteral("a.jpg"))));
    QCOMPARE(entries(s.cats), QStringList{QStringLiteral("b.jpg")});
    QVERIFY(!s.undoAction()->isEnabled());
    QVERIFY(!s.skipStepAction()->isEnabled());
    // Redo does a.jpg's move again, and never the skipped one.
    QCOMPARE(s.redoAction()->text(), QStringLiteral("Redo Move of a.jpg to Cats"));
    s.redoAction()->trigger();
    QVERIFY(s.window.settle());
    QCOMPARE(entries(s.cats), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
    QVERIFY(!s.redoAction()->isEnabled());
    QCOMPARE(s.redoAction()->text(), QStringLiteral("Redo"));
    QCOMPARE(s.messages.shown().size(), 1);
}

void TestUndo::skippedStepStaysSkippedElsewhere() {
    // A window open on the same history follows the skip, and one opened afterwards (a restart) reads it.
    UndoSorting s;
    s.doubleClickTarget(0);
    s.doubleClickTarget(0);
    QVERIFY(s.window.settle());
    MainWindowFixture open({}, {}, nullptr, s.state().historyFolder);
    QVERIFY(open.historyOpened());
    QAction* openUndo = widget<QAction>(open.mainWindow, "undoAction");
    QCOMPARE(openUndo->text(), QStringLiteral("Undo Move of b.jpg to Cats"));

    s.skipStepAction()->trigger();
    QVERIFY(s.window.settle());
    QCOMPARE(s.undoAction()->text(), QStringLiteral("Undo Move of a.jpg to Cats"));
    QTRY_COMPARE(openUndo->text(), QStringLiteral("Undo Move of a.jpg to Cats"));
    QVERIFY(open.closeMainWindow());
    s.messages.answer(MessageAnswer::No); // "Save the targets?"
    QVERIFY(s.window.closeMainWindow());

    MainWindowFixture restarted({}, {}, nullptr, s.state().historyFolder);
    QVERIFY(restarted.historyOpened());
    QAction* undo = widget<QAction>(restarted.mainWindow, "undoAction");
    QCOMPARE(undo->text(), QStringLiteral("Undo Move of a.jpg to Cats"));
    QVERIFY(widget<QAction>(restarted.mainWindow, "skipStepAction")->isEnabled());
    undo->trigger();
    QVERIFY(restarted.settle());
    QVERIFY(QFile::exists(s.picture(QStringLiteral("a.jpg"))));
    QCOMPARE(entries(s.cats), QStringList{QStringLiteral("b.jpg")});
    QVERIFY(!undo->isEnabled());
    QCOMPARE(s.messages.shown().size(), 1);
}

void TestUndo::samePictureCopiedTwiceIsUndoneTwice() {
    // The second copy finds its picture there already and keeps that file: the first copy's undo still finds
    // the file it made, and the second's leaves it to the first.
    UndoSorting s;
    QTest::mouseClick(copyOption(s.mainWindow()), Qt::LeftButton);
    s.doubleClickTarget(0);
    s.doubleClickTarget(0);
    QVERIFY(s.window.settle());
    const QString copied = s.cats + QStringLiteral("/a.jpg");
    const QByteArray picture = readAll(s.picture(QStringLiteral("a.jpg")));
    QCOMPARE(readAll(copied), picture);
    QCOMPARE(s.mainWindow()->statusText(), QStringLiteral("Files Moved/Copied 2"));

    s.undoAction()->trigger();
    QVERIFY(s.window.settle());
    QCOMPARE(readAll(copied), picture);
    QCOMPARE(entries(s.trashFiles()), QStringList());
    QCOMPARE(s.undoAction()->text(), QStringLiteral("Undo Copy of a.jpg to Cats"));
    s.undoAction()->trigger();
    QVERIFY(s.window.settle());
    QCOMPARE(entries(s.cats), QStringList());
    QCOMPARE(entries(s.trashFiles()), QStringList{QStringLiteral("a.jpg")});
    QCOMPARE(readAll(s.trashFiles() + QStringLiteral("/a.jpg")), picture);
    QCOMPARE(readAll(s.picture(QStringLiteral("a.jpg"))), picture);
    QVERIFY(!s.undoAction()->isEnabled());
    QCOMPARE(s.messages.shown().size(), 0);
}

void TestUndo::nothingToUndo() {
    UndoSorting s;
    QVERIFY(!s.undoAction()->isEnabled());
    QCOMPARE(s.undoAction()->text(), QStringLiteral("Undo"));
    // The key does nothing either, and says nothing.
    QTest::keyClick(s.mainWindow(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(s.messages.shown().size(), 0);
    QCOMPARE(s.files()->fileName(), QStringLiteral("a.jpg"));
}

void TestUndo::undoTakesOnlyTheStepItNames() {
    // Another instance of the program, on the same history, files while this window's Undo still names the
    // window's own last step.
    UndoSorting s;
    s.doubleClickTarget(0);
    const QString named = QStringLiteral("Undo Move of a.jpg to Cats");
    QCOMPARE(s.undoAction()->text(), named);
    FilingHistory other(s.state().historyFolder);
    const QString c = s.picture(QStringLiteral("c.jpg"));
    QVERIFY(other.move({{c, s.cats + QStringLiteral("/c.jpg")}}, QStringLiteral("Cats")).ok);
    QCOMPARE(s.undoAction()->text(), named);

    // The press would undo another step than the one named: it undoes none, and says so.
    s.messages.answer(MessageAnswer::Ok);
    s.undoAction()->trigger();
    QCOMPARE(s.messages.texts(), QStringList{QStringLiteral("The history changed since Undo named its step, so "
                                                            "nothing was undone; Undo now names the step it takes.")});
    QCOMPARE(s.messages.shown().first().icon, MessageIcon::Warning);
    QVERIFY(QFile::exists(s.cats + QStringLiteral("/a.jpg")));
    QVERIFY(QFile::exists(s.cats + QStringLiteral("/c.jpg")));

    // Now it names the other instance's step, and a press undoes that one.
    QCOMPARE(s.undoAction()->text(), QStringLiteral("Undo Move of c.jpg to Cats"));
    s.undoAction()->trigger();
    QVERIFY(QFile::exists(c));
    QVERIFY(QFile::exists(s.cats + QStringLiteral("/a.jpg")));
    QCOMPARE(s.undoAction()->text(), named);
    QCOMPARE(s.messages.shown().size(), 1);
}

void TestUndo::undoInTheSortingView() {
    // The menu bar is hidden there; the keys still reach Undo and Redo.
    UndoSorting s;
    widget<QAction>(s.mainWindow(), "sortFullScreenAction")->trigger();
    QVERIFY(s.mainWindow()->isSortingFullScreen());
    QWidget* view = widget<QWidget>(s.mainWindow(), "sortingView");
    QTest::keyClick(view, Qt::Key_1);
    QVERIFY(QFile::exists(s.cats + QStringLiteral("/a.jpg")));
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(QFile::exists(s.picture(QStringLiteral("a.jpg"))));
    QCOMPARE(s.files()->fileName(), QStringLiteral("a.jpg"));
    QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(QFile::exists(s.cats + QStringLiteral("/a.jpg")));
    QVERIFY(s.mainWindow()->isSortingFullScreen());
}

void TestUndo::linkedJournalIsSaidOnOpening() {
    // The history's journal a link to another file of the user's: refused, said when the window opens, and
    // the other file left as it was.
    QTemporaryDir home;
    const QString state = home.filePath(QStringLiteral("state"));
    QVERIFY(::mkdir(QFile::encodeName(state).constData(), 0700) == 0);
    const QString other = home.filePath(QStringLiteral("diary.txt"));
    const QByteArray diary = "a diary\nits last line";
    QVERIFY(writeFile(other, diary));
    QVERIFY(QFile::link(other, state + QStringLiteral("/history.journal")));
    UndoSorting s(state);
    QCOMPARE(s.mainWindow()->lastAction(), QStringLiteral("The history is kept for this session only: ") + state +
                                               QStringLiteral("/history.journal is a symbolic link."));
    s.doubleClickTarget(0);
    QVERIFY(s.window.settle());
    QCOMPARE(s.mainWindow()->lastAction(), QStringLiteral("a.jpg moved to Cats"));
    s.undoAction()->trigger();
    QVERIFY(s.window.settle());
    QVERIFY(QFile::exists(s.picture(QStringLiteral("a.jpg"))));
    QCOMPARE(readAll(other), diary);
    QCOMPARE(s.messages.shown().size(), 0);
}

void TestUndo::fullStateDiskIsSaidOnce() {
    ScratchFileSystem disk(1024 * 1024);
    if (!disk.isMounted())
        QSKIP(disk.reason().constData());
    QStringList names;
    for (int i = 0; i < 16; ++i)
        names.append(QString::asprintf("%02d.jpg", i));
    UndoSorting s(disk.path() + QStringLiteral("/pictosort"), names);
    {
        QFile filler(disk.path() + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(64 * 1024, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    // Filing goes on; the first record that does not fit is said in a box, and only that one.
    s.messages.answer(MessageAnswer::Ok);
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(s.files()->fileName(), names[i]);
        s.doubleClickTarget(0);
        QVERIFY(s.window.settle());
    }
    QTRY_COMPARE(s.messages.shown().size(), 1);
    QCOMPARE(s.messages.texts().first(),
             QStringLiteral("The history cannot be written to ") + disk.path() +
                 QStringLiteral("/pictosort/history.journal: No space left on device. Undo after a restart will not "
                                "reach the steps from now on."));
    QCOMPARE(QDir(s.cats).entryList(QDir::Files), names);
    // The session's own history still takes back every step.
    for (int i = 0; i < names.size(); ++i) {
        s.undoAction()->trigger();
        QVERIFY(s.window.settle());
    }
    QCOMPARE(QDir(s.cats).entryList(QDir::Files), QStringList());
    QCOMPARE(s.messages.shown().size(), 1);
}

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"

// What the user asks while a slow transfer runs, through the real window: the transfer is held inside its copy
// (the copy checkpoint) while the user steps on, presses keys, opens folders, undoes, quits or cancels, and a
// second window works on the same history. Each request files the picture shown at its press, its result lands
// where the user is when it ends, and every picture ends in exactly one place.

#include "filesystem/test_hooks.h"
#include "filing/sorting_fixture.h"
#include "history/filing_history.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QRadioButton>
#include <QSemaphore>
#include <QTimer>
#include <atomic>

using namespace sorting;

namespace {
/// Holds one of the program's copies (the `held`-th from 0, counted over the whole process) after its first block
/// until release(); the others pass.
class CopyHold {
public:
    explicit CopyHold(int held) : m_held(held) {
        setCopyCheckpointForTest([this] {
            if (m_copies++ == m_held) {
                m_entered.release();
                m_gate.acquire();
            }
        });
    }
    CopyHold(const CopyHold&) = delete;
    CopyHold& operator=(const CopyHold&) = delete;

    /// Waits until the held copy has come to the checkpoint; false when it never does.
    bool waitUntilHeld() { return m_entered.tryAcquire(1, 10000); }
    void release() {
        if (!m_released.exchange(true))
            m_gate.release();
    }

private:
    const int m_held;
    std::atomic<int> m_copies{0};
    std::atomic<bool> m_released{false};
    QSemaphore m_entered;
    QSemaphore m_gate;
};

/// A window sorting a.jpg … d.jpg into targets on another file system, where a Move copies: the first copy
/// (or the one named) is held. The window waits a frame for a request, as for the user.
struct HeldSorting : Sorting {
    ScratchFileSystem other{64LL * 1024 * 1024, true};
    CopyHold hold;

    explicit HeldSorting(int heldCopy = 0) : hold(heldCopy) {
        for (const char* name : {"First", "Second", "Third"})
            addTarget(QString::fromLatin1(name), otherTarget(QString::fromLatin1(name)));
        showPictures(
            {QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg"), QStringLiteral("d.jpg")});
        clickFile(0);
        setFilingWaitForTest(-1);
    }
    ~HeldSorting() {
        // The worker leaves the checkpoint before the checkpoint goes.
        hold.release();
        window.settle();
        setCopyCheckpointForTest({});
    }

    QString otherTarget(const QString& name) const { return other.path() + u'/' + name; }
    QStringList inTarget(const char* name) const { return entries(otherTarget(QString::fromLatin1(name))); }
    QAction* action(const char* name) const { return widget<QAction>(mainWindow(), name); }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(files(), Qt::Key(key), modifiers);
    }
    /// Moves a.jpg into First with its key; the copy is held.
    bool startHeldMove() {
        key(Qt::Key_1);
        return hold.waitUntilHeld();
    }
    /// While a.jpg's Move is held: b.jpg into Second and c.jpg into Third, each shown when its key is pressed.
    bool askTwoMore() {
        key(Qt::Key_Down);
        key(Qt::Key_2);
        key(Qt::Key_Down);
        key(Qt::Key_3);
        return files()->fileName() == QStringLiteral("c.jpg");
    }
};

/// Skips a test that needs a second file system when there is none.
#define NEED_OTHER_FILE_SYSTEM(s)                                                                                      \
    if (!(s).other.isValid())                                                                                          \
    QSKIP((s).other.reason().constData())

/// True when the window handles events: a timer posted now fires.
bool windowAnswers() {
    bool answered = false;
    QTimer::singleShot(0, [&answered] { answered = true; });
    return QTest::qWaitFor([&answered] { return answered; }, 10000);
}
} // namespace

class TestFilingRequests : public QObject {
    Q_OBJECT
private slots:
    void pressFilesThePictureShown_data();
    void pressFilesThePictureShown();
    void anotherFolderOpenedDuringAMove_data();
    void anotherFolderOpenedDuringAMove();
    void copyKeepsTheUsersSelection_data();
    void copyKeepsTheUsersSelection();
    void undoOfACrossDiskMoveLeavesTheWindowAnswering_data();
    void undoOfACrossDiskMoveLeavesTheWindowAnswering();
    void undoWhileTheWindowsOwnFilingRuns_data();
    void undoWhileTheWindowsOwnFilingRuns();
    void secondWindowStartsAndFilesWhileTheFirstCopies();
    void secondWindowsUndoActsOnTheStepItsMenuNamed();
    void quittingWithFilingsWaiting_data();
    void quittingWithFilingsWaiting();
    void quittingWhileTheOnlyTransferRuns_data();
    void quittingWhileTheOnlyTransferRuns();
    void cancellingTheWaitingFilings_data();
    void cancellingTheWaitingFilings();
};

void TestFilingRequests::pressFilesThePictureShown_data() {
    QTest::addColumn<QString>("press");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<QStringList>("trashed");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("selected");
    const QStringList cOnly{QStringLiteral("c.jpg")};
    const QStringList bd{QStringLiteral("b.jpg"), QStringLiteral("d.jpg")};
    QTest::newRow("the target's key") << "key" << cOnly << QStringList() << bd << "d.jpg";
    QTest::newRow("a double-click on the target") << "double-click" << cOnly << QStringList() << bd << "d.jpg";
    QTest::newRow("Shift with the target's key copies")
        << "shift" << cOnly << QStringList()
        << QStringList{QStringLiteral("b.jpg"), QStringLiteral("c.jpg"), QStringLiteral("d.jpg")} << "c.jpg";
    QTest::newRow("Delete") << "delete" << QStringList() << cOnly << bd << "d.jpg";
}

void TestFilingRequests::pressFilesThePictureShown() {
    // During a slow Move of a.jpg the user steps down to c.jpg, sees it, and files it: c.jpg is what goes,
    // however far the list has changed under it when its turn comes.
    QFETCH(QString, press);
    QFETCH(QStringList, second);
    QFETCH(QStringList, trashed);
    QFETCH(QStringList, left);
    QFETCH(QString, selected);
    HeldSorting s;
    NEED_OTHER_FILE_SYSTEM(s);
    const QByteArray c = readAll(s.picture(QStringLiteral("c.jpg")));
    QVERIFY(s.startHeldMove());
    if (press == u"double-click") {
        s.clickFile(2);
    } else {
        s.key(Qt::Key_Down);
        s.key(Qt::Key_Down);
    }
    QCOMPARE(s.files()->fileName(), QStringLiteral("c.jpg"));
    QTRY_VERIFY(previewShows(preview(s.mainWindow()), colourOf(2)));
    if (press == u"key")
        s.key(Qt::Key_2);
    else if (press == u"shift")
        s.key(Qt::Key_At, Qt::ShiftModifier);
    else if (press == u"delete")
        s.key(Qt::Key_Delete);
    else
        s.doubleClickTarget(1);
    // It waits its turn: nothing of it has happened yet, and the status line says so.
    QVERIFY2(s.mainWindow()->lastAction().startsWith(QStringLiteral("Moving a.jpg to First…")) &&
                 s.mainWindow()->lastAction().endsWith(QStringLiteral(" · 1 waiting")),
             qPrintable(s.mainWindow()->lastAction()));
    QCOMPARE(s.inTarget("Second"), QStringList());
    QCOMPARE(entries(s.trashFiles()), QStringList());

    s.hold.release();
    QVERIFY(s.window.settle());
    QCOMPARE(s.inTarget("First"), QStringList{QStringLiteral("a.jpg")});
    QCOMPARE(s.inTarget("Second"), second);
    QCOMPARE(entries(s.trashFiles()), trashed);
    QCOMPARE(readAll((trashed.isEmpty() ? s.otherTarget(QStringLiteral("Second")) : s.trashFiles()) +
                     QStringLiteral("/c.jpg")),
             c);
    QCOMPARE(entries(s.pictures()), left);
    QCOMPARE(listed(s.files()), left);
    QCOMPARE(s.files()->fileName(), selected);
    QTRY_VERIFY(previewShows(preview(s.mainWindow()), colourOf(int(QStringLiteral("abcd").indexOf(selected[0])))));
    QCOMPARE(s.messages.shown().size(), 0);
}

void TestFilingRequests::anotherFolderOpenedDuringAMove_data() {
    QTest::addColumn<QString>("opened");
    QTest::newRow("a folder of other pictures") << "other";
    QTest::newRow("the target's folder") << "target";
    QTest::newRow("the first folder again, before the Move ends") << "back";
}

void TestFilingRequests::anotherFolderOpenedDuringAMove() {
    // The Move's result belongs to the folder it was asked in: the folder shown when it ends loses nothing, and
    // the first folder's list, when shown again, is what is there.
    QFETCH(QString, opened);
    HeldSorting s;
    NEED_OTHER_FILE_SYSTEM(s);
    const QString folder =
        opened == u"target" ? s.otherTarget(QStringLiteral("First")) : s.dir.filePath(QStringLiteral("more"));
    QVERIFY(QDir().mkpath(folder));
    for (const char* name : {"x.jpg", "y.jpg"})
        QVERIFY(writePicture(folder + u'/' + QString::fromLatin1(name), colourOf(5)));
    QVERIFY(s.startHeldMove());

    FolderList* folders = folderList(s.mainWindow());
    QCOMPARE(folders->setPath(folder), FolderOpen::Ok);
    QCOMPARE(listed(s.files()), (QStringList{QStringLiteral("x.jpg"), QStringLiteral("y.jpg")}));
    s.clickFile(1);
    QCOMPARE(s.files()->fileName(), QStringLiteral("y.jpg"));
    if (opened == u"back") {
        QCOMPARE(folders->setPath(s.pictures()), FolderOpen::Ok);
        QCOMPARE(listed(s.files()).first(), QStringLiteral("a.jpg"));
        s.clickFile(2);
    }

    s.hold.release();
    QVERIFY(s.window.settle());
    QCOMPARE(s.inTarget("First"), opened == u"target" ? (QStringList{QStringLiteral("a.jpg"), QStringLiteral("x.jpg"),
                                                                     QStringLiteral("y.jpg")})
                                                      : QStringList{QStringLiteral("a.jpg")});
    const QStringList rest{QStringLiteral("b.jpg"), QStringLiteral("c.jpg"), QStringLiteral("d.jpg")};
    if (opened == u"back") {
        // Shown when it ended: a.jpg's row went, and the user's selection stayed where it was.
        QCOMPARE(listed(s.files()), rest);
        QCOMPARE(s.files()->fileName(), QStringLiteral("c.jpg"));
        return;
    }
    // The folder shown keeps every file it holds (the target's folder shows a.jpg once it has arrived), and the
    // user's selection.
    QTRY_COMPARE(listed(s.files()), entries(folder));
    QCOMPARE(s.files()->fileName(), QStringLiteral("y.jpg"));
    QCOMPARE(folders->setPath(s.pictures()), FolderOpen::Ok);
    QCOMPARE(listed(s.files()), rest);
    QCOMPARE(entries(s.pictures()), rest);
    QCOMPARE(s.messages.shown().size(), 0);
}

void TestFilingRequests::copyKeepsTheUsersSelection_data() {
    QTest::addColumn<bool>("moving");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<QStringList>("left");
    const QStringList a{QStringLiteral("a.jpg")};
    const QStringList all{QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg"),
                          QStringLiteral("d.jpg")};
    QTest::newRow("a slow Copy") << false << a << QStringList() << all;
    QTest::newRow("a Copy waiting behind a slow Move")
        << true << a << QStringList{QStringLiteral("b.jpg")} << all.mid(1);
}

void TestFilingRequests::copyKeepsTheUsersSelection() {
    // The user moved on while the picture was copied: the finished Copy reads the folder again and leaves the
    // selection and the preview where the user put them.
    QFETCH(bool, moving);
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(QStringList, left);
    HeldSorting s;
    NEED_OTHER_FILE_SYSTEM(s);
    if (!moving)
        QTest::mouseClick(copyOption(s.mainWindow()), Qt::LeftButton);
    QVERIFY(s.startHeldMove());
    s.key(Qt::Key_Down);
    if (moving)
        s.key(Qt::Key_At, Qt::ShiftModifier);
    s.key(Qt::Key_Down);
    QCOMPARE(s.files()->fileName(), QStringLiteral("c.jpg"));
    QTRY_VERIFY(previewShows(preview(s.mainWindow()), colourOf(2)));

    s.hold.release();
    QVERIFY(s.window.settle());
    QCOMPARE(s.inTarget("First"), first);
    QCOMPARE(s.inTarget("Second"), second);
    QCOMPARE(listed(s.files()), left);
    QCOMPARE(s.files()->fileName(), QStringLiteral("c.jpg"));
    QCOMPARE(s.state().sourcePath, s.picture(QStringLiteral("c.jpg")));
    QTRY_VERIFY(previewShows(preview(s.mainWindow()), colourOf(2)));
    QCOMPARE(s.messages.shown().size(), 0);
}

void TestFilingRequests::undoOfACrossDiskMoveLeavesTheWindowAnswering_data() {
    QTest::addColumn<bool>("clickMeanwhile");
    QTest::newRow("the user waits: the picture is selected again") << false;
    QTest::newRow("the user selects another picture meanwhile: it stays selected") << true;
}

void TestFilingRequests::undoOfACrossDiskMoveLeavesTheWindowAnswering() {
    // Undoing a Move to another disk copies the picture back: the window answers meanwhile and says what runs.
    QFETCH(bool, clickMeanwhile);
    HeldSorting s(1);
    NEED_OTHER_FILE_SYSTEM(s);
    const QString source = s.picture(QStringLiteral("a.jpg"));
    {
        QFile f(source);
        QVERIFY(f.open(QIODevice::Append));
        QVERIFY(f.write(QByteArray(6 * 1024 * 1024, '\0')) > 0);
    }
    s.clickFile(0);
    const QByteArray picture = readAll(source);
    s.key(Qt::Key_1);
    QVERIFY(s.window.settle());
    QCOMPARE(s.inTarget("First"), QStringList{QStringLiteral("a.jpg")});
    QCOMPARE(s.files()->fileName(), QStringLiteral("b.jpg"));
    QAction* undo = s.action("undoAction");
    QCOMPARE(undo->text(), QStringLiteral("Undo Move of a.jpg to First"));

    QTest::keyClick(s.files(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(s.hold.waitUntilHeld());
    QVERIFY(windowAnswers());
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    QVERIFY2(s.mainWindow()->lastAction().startsWith(QStringLiteral("Undoing Move of a.jpg to First…")),
             qPrintable(s.mainWindow()->lastAction()));
    // The Undo item names the step that is being undone, and a press cannot undo it a second time.
    QCOMPARE(undo->text(), QStringLiteral("Undoing Move of a.jpg to First…"));
    QVERIFY(!undo->isEnabled());
    QVERIFY(!s.action("redoAction")->isEnabled());
    // The user browses on.
    if (clickMeanwhile) {
        s.clickFile(2);
        QTRY_VERIFY(previewShows(preview(s.mainWindow()), colourOf(3)));
    }
    QCOMPARE(s.inTarget("First"), QStringList{QStringLiteral("a.jpg")});

    s.hold.release();
    QVERIFY(s.window.settle());
    QCOMPARE(readAll(source), picture);
    QCOMPARE(s.inTarget("First"), QStringList());
    QCOMPARE(s.mainWindow()->lastAction(), QStringLiteral("Undone: Move of a.jpg to First"));
    QCOMPARE(undo->text(), QStringLiteral("Undo"));
    QVERIFY(!undo->isEnabled());
    QCOMPARE(s.action("redoAction")->text(), QStringLiteral("Redo Move of a.jpg to First"));
    QVERIFY(s.action("redoAction")->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(s.files()->fileName(), clickMeanwhile ? QStringLiteral("d.jpg") : QStringLiteral("a.jpg"));
    QCOMPARE(s.messages.shown().size(), 0);
}

void TestFilingRequests::undoWhileTheWindowsOwnFilingRuns_data() {
    QTest::addColumn<QString>("filing");
    QTest::newRow("the filing ends: Undo takes it back") << "ends";
    QTest::newRow("the filing fails: nothing is undone, and that is said") << "fails";
    QTest::newRow("the filing waits behind another and its folder is made first: Undo takes it back") << "folder made";
}

void TestFilingRequests::undoWhileTheWindowsOwnFilingRuns() {
    // Undo pressed right after a slow filing, before it has ended: the Undo item names that filing, and the
    // press takes back exactly the step it makes, or none when it makes none.
    QFETCH(QString, filing);
    HeldSorting s(1);
    NEED_OTHER_FILE_SYSTEM(s);
    s.key(Qt::Key_1);
    QVERIFY(s.window.settle());
    QCOMPARE(s.inTarget("First"), QStringList{QStringLiteral("a.jpg")});
    QAction* undo = s.action("undoAction");
    QAction* redo = s.action("redoAction");
    QCOMPARE(undo->text(), QStringLiteral("Undo Move of a.jpg to First"));

    // b.jpg into First, held; with "folder made", c.jpg then into Second, whose folder is not there yet.
    const QString second = s.otherTarget(QStringLiteral("Second"));
    QCOMPARE(s.files()->fileName(), QStringLiteral("b.jpg"));
    s.key(Qt::Key_1);
    QVERIFY(s.hold.waitUntilHeld());
    QString named = QStringLiteral("Undo Move of b.jpg to First");
    QString undone = s.picture(QStringLiteral("b.jpg"));
    if (filing == u"folder made") {
        QVERIFY(QDir(second).removeRecursively());
        s.key(Qt::Key_Down);
        s.key(Qt::Key_2);
        named = QStringLiteral("Undo Move of c.jpg to Second");
        undone = s.picture(QStringLiteral("c.jpg"));
        s.messages.answer(MessageAnswer::CreateFolder);
    }
    QCOMPARE(undo->text(), named);
    QVERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    QTest::keyClick(s.files(), Qt::Key_Z, Qt::ControlModifier);
    // A second press would have to name a step before one still to be made: there is none to name yet.
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    const QByteArray picture = readAll(undone);
    if (filing == u"fails") {
        // Rewritten while it is copied: the Move keeps it where it is, and says so.
        QVERIFY(writeFile(undone, QByteArray(picture.size() + 1, 'x')));
        s.messages.answer(MessageAnswer::Ok, 2);
    }

    s.hold.release();
    QVERIFY(s.window.settle());
    // a.jpg's Move, which the item did not name at the press, is never taken back.
    QCOMPARE(s.inTarget("First"), filing == u"folder made"
                                      ? (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")})
                                      : QStringList{QStringLiteral("a.jpg")});
    QVERIFY(!QFile::exists(s.picture(QStringLiteral("a.jpg"))));
    QVERIFY(QFile::exists(undone));
    QVERIFY(undo->isEnabled());
    if (filing == u"fails") {
        QCOMPARE(s.messages.shown().size(), 2);
        QCOMPARE(s.messages.texts().last(),
                 QStringLiteral("The history changed since Undo named its step, so nothing was undone; Undo now "
                                "names the step it takes."));
        QCOMPARE(undo->text(), QStringLiteral("Undo Move of a.jpg to First"));
        QVERIFY(!redo->isEnabled());
        return;
    }
    QCOMPARE(readAll(undone), picture);
    QCOMPARE(s.mainWindow()->lastAction(), QStringLiteral("Undone: ") + named.mid(5));
    QCOMPARE(redo->text(), QStringLiteral("Redo ") + named.mid(5));
    QCOMPARE(s.messages.shown().size(), filing == u"folder made" ? 1 : 0);
    if (filing == u"folder made")
        QCOMPARE(entries(second), QStringList());
}

void TestFilingRequests::secondWindowStartsAndFilesWhileTheFirstCopies() {
    // Two instances on the user's one history: while the first copies, the second opens the history and files
    // without waiting for it.
    HeldSorting s;
    NEED_OTHER_FILE_SYSTEM(s);
    QVERIFY(s.startHeldMove());

    MainWindowFixture second({}, {}, nullptr, s.state().historyFolder);
    QVERIFY(second.historyOpened());
    const QString pictures = second.folder.filePath(QStringLiteral("pictures"));
    const QString cats = second.folder.filePath(QStringLiteral("cats"));
    QVERIFY(QDir().mkpath(pictures) && QDir().mkpath(cats));
    QVERIFY(writePicture(pictures + QStringLiteral("/p.jpg"), Qt::red));
    second.state->targets.append(QStringLiteral("Cats"));
    second.state->targets.setSlot(0, cats);
    FileList* secondFiles = fileList(second.mainWindow);
    secondFiles->setPath(pictures);
    QVERIFY(secondFiles->setCurrentRow(0));
    QTest::keyClick(secondFiles, Qt::Key_1);
    QVERIFY(second.settle());
    QCOMPARE(entries(cats), QStringList{QStringLiteral("p.jpg")});
    QCOMPARE(widget<QAction>(second.mainWindow, "undoAction")->text(), QStringLiteral("Undo Move of p.jpg to Cats"));
    // The first is still copying.
    QCOMPARE(s.inTarget("First"), QStringList());

    s.hold.release();
    QVERIFY(s.window.settle());
    QCOMPARE(s.inTarget("First"), QStringList{QStringLiteral("a.jpg")});
    // The step that ended last is the newest in both windows' menus.
    const QString newest = QStringLiteral("Undo Move of a.jpg to First");
    QCOMPARE(s.action("undoAction")->text(), newest);
    QTRY_COMPARE(widget<QAction>(second.mainWindow, "undoAction")->text(), newest);
    QCOMPARE(s.messages.shown().size(), 0);
}

void TestFilingRequests::secondWindowsUndoActsOnTheStepItsMenuNamed() {
    // The second window's Edit menu follows the first's filings; a press acts on the step its menu named, and
    // on no other.
    Sorting s;
    const QString cats = s.targetFolder(QStringLiteral("Cats"));
    s.addTarget(QStringLiteral("Cats"), cats);
    QVERIFY(s.showPictures({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}));
    s.clickFile(0);
    MainWindowFixture second({}, {}, nullptr, s.state().historyFolder);
    QVERIFY(second.historyOpened());
    QAction* secondUndo = widget<QAction>(second.mainWindow, "undoAction");
    QCOMPARE(secondUndo->text(), QStringLiteral("Undo"));

    QTest::keyClick(s.files(), Qt::Key_1);
    QTRY_COMPARE(secondUndo->text(), QStringLiteral("Undo Move of a.jpg to Cats"));
    QTest::keyClick(s.files(), Qt::Key_1);
    QTRY_COMPARE(secondUndo->text(), QStringLiteral("Undo Move of b.jpg to Cats"));
    QVERIFY(secondUndo->isEnabled());

    // Undone in the second window: the step it named.
    secondUndo->trigger();
    QVERIFY(second.settle());
    QVERIFY(QFile::exists(s.picture(QStringLiteral("b.jpg"))));
    QCOMPARE(entries(cats), QStringList{QStringLiteral("a.jpg")});
    QCOMPARE(secondUndo->text(), QStringLiteral("Undo Move of a.jpg to Cats"));
    QTRY_COMPARE(widget<QAction>(s.mainWindow(), "undoAction")->text(), QStringLiteral("Undo Move of a.jpg to Cats"));

    // The first files c.jpg, and the second's Undo is pressed before its menu heard of it: nothing is undone,
    // and it says why.
    QCOMPARE(s.files()->fileName(), QStringLiteral("c.jpg"));
    QTest::keyClick(s.files(), Qt::Key_1);
    QCOMPARE(entries(cats), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("c.jpg")}));
    QCOMPARE(secondUndo->text(), QStringLiteral("Undo Move of a.jpg to Cats"));
    s.messages.answer(MessageAnswer::Ok);
    secondUndo->trigger();
    QVERIFY(second.settle());
    QCOMPARE(s.messages.texts(), QStringList{QStringLiteral("The history changed since Undo named its step, so "
                                                            "nothing was undone; Undo now names the step it takes.")});
    QCOMPARE(entries(cats), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("c.jpg")}));

    // Now it names the newest step, and a press undoes that one.
    QTRY_COMPARE(secondUndo->text(), QStringLiteral("Undo Move of c.jpg to Cats"));
    secondUndo->trigger();
    QVERIFY(second.settle());
    QCOMPARE(entries(cats), QStringList{QStringLiteral("a.jpg")});
    QVERIFY(QFile::exists(s.picture(QStringLiteral("c.jpg"))));
    QCOMPARE(s.messages.shown().size(), 1);
}

namespace {
enum class Quit { Exit, Close };
}

void TestFilingRequests::quittingWithFilingsWaiting_data() {
    QTest::addColumn<int>("way");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("waitingFiled");
    for (const auto& [way, wayName] : {std::pair{Quit::Exit, "File › Exit"}, std::pair{Quit::Close, "close control"}}) {
        QTest::addRow("%s, Finish: all filed, then it ends", wayName)
            << int(way) << QList<int>{int(MessageAnswer::Finish)} << true << true;
        QTest::addRow("%s, Cancel Them: the running one ends, then it ends", wayName)
            << int(way) << QList<int>{int(MessageAnswer::CancelThem)} << true << false;
        QTest::addRow("%s, Don't Quit: nothing changes", wayName)
            << int(way) << QList<int>{int(MessageAnswer::DontQuit)} << false << true;
        QTest::addRow("%s, Finish, then asked again, Don't Quit", wayName)
            << int(way) << QList<int>{int(MessageAnswer::Finish), int(MessageAnswer::DontQuit)} << false << true;
    }
}

void TestFilingRequests::quittingWithFilingsWaiting() {
    QFETCH(int, way);
    QFETCH(QList<int>, answers);
    QFETCH(bool, closes);
    QFETCH(bool, waitingFiled);
    HeldSorting s;
    NEED_OTHER_FILE_SYSTEM(s);
    QVERIFY(s.startHeldMove());
    QVERIFY(s.askTwoMore());

    for (const int answer : answers) {
        s.messages.answer(MessageAnswer(answer));
        if (Quit(way) == Quit::Exit)
            s.action("exitAction")->trigger();
        else
            s.mainWindow()->close();
    }
    QCOMPARE(s.messages.shown().size(), answers.size());
    for (const MessageRequest& box : s.messages.shown()) {
        QCOMPARE(box.text, QStringLiteral("2 filings are still waiting. Finish them before quitting?"));
        QCOMPARE(box.buttons, MessageButtons::FinishCancelThemDontQuit);
        QCOMPARE(box.icon, MessageIcon::Warning);
    }
    // Nothing is cut short: the window stays while the running Move is held, whatever the answer.
    QVERIFY(windowAnswers());
    QVERIFY(s.mainWindow());
    QVERIFY(s.mainWindow()->isVisible());
    QCOMPARE(s.inTarget("First"), QStringList());

    // The close control asks about the targets added since they were loaded, as it always does.
    if (closes && Quit(way) == Quit::Close)
        s.messages.answer(MessageAnswer::No);
    s.hold.release();
    if (closes) {
        QTRY_VERIFY_WITH_TIMEOUT(s.mainWindow() == nullptr, 20000);
    } else {
        QVERIFY(s.window.settle());
        QVERIFY(windowAnswers());
        QVERIFY(s.mainWindow());
        QVERIFY(s.mainWindow()->isVisible());
    }
    QCOMPARE(s.messages.pending(), 0);
    QCOMPARE(s.inTarget("First"), QStringList{QStringLiteral("a.jpg")});
    QCOMPARE(s.inTarget("Second"), waitingFiled ? QStringList{QStringLiteral("b.jpg")} : QStringList());
    QCOMPARE(s.inTarget("Third"), waitingFiled ? QStringList{QStringLiteral("c.jpg")} : QStringList());
    QCOMPARE(entries(s.pictures()),
             waitingFiled ? QStringList{QStringLiteral("d.jpg")}
                          : (QStringList{QStringLiteral("b.jpg"), QStringLiteral("c.jpg"), QStringLiteral("d.jpg")}));
}

void TestFilingRequests::quittingWhileTheOnlyTransferRuns_data() {
    QTest::addColumn<int>("way");
    QTest::addColumn<bool>("fails");
    for (const auto& [way, wayName] : {std::pair{Quit::Exit, "File › Exit"}, std::pair{Quit::Close, "close control"}}) {
        QTest::addRow("%s, the Move ends well", wayName) << int(way) << false;
        QTest::addRow("%s, the Move fails", wayName) << int(way) << true;
    }
}

void TestFilingRequests::quittingWhileTheOnlyTransferRuns() {
    // Nothing waits, so nothing is asked: the window stays with its progress until the Move has ended, its
    // outcome is said (a failure in a message box the user answers), and the program then ends as asked.
    QFETCH(int, way);
    QFETCH(bool, fails);
    HeldSorting s;
    NEED_OTHER_FILE_SYSTEM(s);
    QVERIFY(s.startHeldMove());
    if (Quit(way) == Quit::Exit)
        s.action("exitAction")->trigger();
    else
        s.mainWindow()->close();
    QCOMPARE(s.messages.shown().size(), 0);
    QVERIFY(windowAnswers());
    QVERIFY(s.mainWindow() && s.mainWindow()->isVisible());
    QVERIFY(s.mainWindow()->lastAction().startsWith(QStringLiteral("Moving a.jpg to First…")));

    // Another program writes to the picture while it is copied: the Move must not file it.
    if (fails)
        QVERIFY(writeFile(s.picture(QStringLiteral("a.jpg")), "written meanwhile"));
    if (fails)
        s.messages.answer(MessageAnswer::Ok);
    if (Quit(way) == Quit::Close)
        s.messages.answer(MessageAnswer::No); // the targets added since they were loaded stay unsaved
    s.hold.release();
    QTRY_VERIFY_WITH_TIMEOUT(s.mainWindow() == nullptr || !s.mainWindow()->isVisible(), 20000);
    QCOMPARE(s.messages.pending(), 0);
    QStringList told = s.messages.texts();
    told.removeAll(QStringLiteral("Save the targets?"));
    if (fails) {
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith(QStringLiteral("a.jpg was not moved to First")), qPrintable(told.first()));
        QCOMPARE(s.inTarget("First"), QStringList());
        QCOMPARE(readAll(s.picture(QStringLiteral("a.jpg"))), QByteArray("written meanwhile"));
    } else {
        QCOMPARE(told, QStringList());
        QCOMPARE(s.inTarget("First"), QStringList{QStringLiteral("a.jpg")});
    }
}

void TestFilingRequests::cancellingTheWaitingFilings_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Esc") << true;
    QTest::newRow("Edit › Cancel Waiting Filings") << false;
}

void TestFilingRequests::cancellingTheWaitingFilings() {
    // The waiting ones are dropped and said; the running one ends as it would.
    QFETCH(bool, escape);
    HeldSorting s;
    NEED_OTHER_FILE_SYSTEM(s);
    QVERIFY(s.startHeldMove());
    QAction* cancel = s.action("cancelWaitingAction");
    QVERIFY(!cancel->isEnabled());
    QVERIFY(s.askTwoMore());
    QVERIFY(cancel->isEnabled());

    if (escape)
        s.key(Qt::Key_Escape);
    else
        cancel->trigger();
    QCOMPARE(s.mainWindow()->lastAction(), QStringLiteral("2 waiting filings were cancelled; none of them was done."));
    QVERIFY(!cancel->isEnabled());
    // Still busy with the running one.
    QVERIFY(QApplication::overrideCursor());

    s.hold.release();
    QVERIFY(s.window.settle());
    QCOMPARE(s.inTarget("First"), QStringList{QStringLiteral("a.jpg")});
    QCOMPARE(s.inTarget("Second"), QStringList());
    QCOMPARE(s.inTarget("Third"), QStringList());
    QCOMPARE(entries(s.pictures()),
             (QStringList{QStringLiteral("b.jpg"), QStringLiteral("c.jpg"), QStringLiteral("d.jpg")}));
    QCOMPARE(s.mainWindow()->lastAction(), QStringLiteral("a.jpg moved to First"));
    QCOMPARE(s.mainWindow()->statusText(), QStringLiteral("Files Moved/Copied 1"));
    QCOMPARE(s.files()->fileName(), QStringLiteral("c.jpg"));
    QVERIFY(!QApplication::overrideCursor());
    // Esc with nothing waiting does nothing.
    s.key(Qt::Key_Escape);
    QCOMPARE(s.mainWindow()->lastAction(), QStringLiteral("a.jpg moved to First"));
    QCOMPARE(s.messages.shown().size(), 0);
}

QTEST_MAIN(TestFilingRequests)
#include "tst_filing_requests.moc"

// The odd cases that only the window meets: a file that changes between the listing and the double-click,
// a target folder that is the source folder, a hand-edited targets file whose folder holds a NUL or a control
// character, a name that is not valid UTF-8, and deleting a link or a name with a newline. Each runs through
// the real controls, and the disk is checked before and after as after any fault.

#include "filesystem/trash.h"
#include "fs_state.h"
#include "main_window/file_list.h"
#include "main_window/main_window.h"
#include "registry/program_state.h"
#include "sandbox.h"
#include "support/main_window_fixture.h"
#include "support/message_script.h"
#include "support/scratch_fs.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString NoFolder = QStringLiteral("This target has no folder. Choose one with Edit Target.");

/// What happens to the selected picture between the click and the double-click.
enum class Change { None, Deleted, Replaced, Fifo, Folder };
/// Where the target's folder points.
enum class Target { Plain, SourceFolder, LinkToSourceFolder };

/// A small JPEG of a colour of its own (the preview decodes every selected file).
QByteArray picture(int seed) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((seed * 47) % 360, 200, 100 + seed % 100));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

/// The main window over `box`/d with the pictures a.jpg, b.jpg, c.jpg, its trash in the box.
struct Window {
    explicit Window(Sandbox& box, const QString& programFolder = {})
        : xdg("XDG_DATA_HOME", box.path("xdg")), fixture(programFolder) {}
    EnvironmentOverride xdg;
    MessageScript messages;
    MainWindowFixture fixture;

    MainWindow* mainWindow() const { return fixture.mainWindow; }
    FileList* files() const { return fileList(fixture.mainWindow); }
    ProgramState& state() const { return *fixture.state; }

    void clickFile(int row) {
        const QModelIndex index = files()->model()->index(row, 0);
        files()->scrollTo(index);
        QTest::mouseClick(files()->viewport(), Qt::LeftButton, {}, files()->visualRect(index).center());
    }
    void doubleClickTarget(int row) {
        QListView* view = targetList(mainWindow());
        const QPoint centre = view->visualRect(view->model()->index(row, 0)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
    }
    QStringList listed() const {
        QStringList names;
        for (int i = 0; i < files()->count(); ++i)
            names << files()->fileName(i);
        return names;
    }
};

bool threePictures(Sandbox& box) {
    return box.makeFolder("d") && box.makeFolder("t") && box.writeFile("d/a.jpg", picture(1)) &&
           box.writeFile("d/b.jpg", picture(2)) && box.writeFile("d/c.jpg", picture(3));
}

QString failure(const QString& what, const FolderState& before, const FolderState& after) {
    return what + QStringLiteral("\n  changes:\n") + describeChanges(before, after);
}

/// A targets file of one target, the folder given as raw bytes (a hand edit can put anything there).
QByteArray targetsWithFolder(const QByteArray& folder) {
    return "\"Hand-edited\",\"" + folder + '"' + QByteArray(",\"\",").repeated(24) + "\r\n";
}

} // namespace

Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Target)

class TestWindowCases : public QObject {
    Q_OBJECT
private slots:
    void changedAfterListing_data();
    void changedAfterListing();
    void unusableTargetFolder_data();
    void unusableTargetFolder();
    void nameNotValidUtf8();
    void deleteLinkOrNewlineName_data();
    void deleteLinkOrNewlineName();
};

void TestWindowCases::changedAfterListing_data() {
    QTest::addColumn<bool>("copy");
    QTest::addColumn<Change>("change");
    QTest::addColumn<Target>("target");
    for (const bool copy : {false, true}) {
        const QString how = copy ? QStringLiteral("copy: ") : QStringLiteral("move: ");
        QTest::newRow(qPrintable(how + QStringLiteral("nothing changed"))) << copy << Change::None << Target::Plain;
        QTest::newRow(qPrintable(how + QStringLiteral("source deleted after listing")))
            << copy << Change::Deleted << Target::Plain;
        QTest::newRow(qPrintable(how + QStringLiteral("source replaced by another file after listing")))
            << copy << Change::Replaced << Target::Plain;
        QTest::newRow(qPrintable(how + QStringLiteral("a FIFO swapped in after listing")))
            << copy << Change::Fifo << Target::Plain;
        QTest::newRow(qPrintable(how + QStringLiteral("a folder swapped in after listing")))
            << copy << Change::Folder << Target::Plain;
        QTest::newRow(qPrintable(how + QStringLiteral("target folder is the source folder")))
            << copy << Change::None << Target::SourceFolder;
        QTest::newRow(qPrintable(how + QStringLiteral("target folder is a link to the source folder")))
            << copy << Change::None << Target::LinkToSourceFolder;
    }
}

void TestWindowCases::changedAfterListing() {
    QFETCH(bool, copy);
    QFETCH(Change, change);
    QFETCH(Target, target);
    Sandbox box;
    QVERIFY(threePictures(box));
    QVERIFY(::symlink("d", box.path("dlink").constData()) == 0);
    Window w(box);
    const QString folder = QFile::decodeName(box.path(target == Target::Plain          ? "t"
                                                      : target == Target::SourceFolder ? "d"
                                                                                       : "dlink"));
    w.state().targets.append(QStringLiteral("Target"));
    w.state().targets.setSlot(0, folder);
    w.files()->setPath(QFile::decodeName(box.path("d")));
    QCOMPARE(w.files()->count(), 3);
    QTest::mouseClick(copy ? copyOption(w.mainWindow()) : moveOption(w.mainWindow()), Qt::LeftButton);
    w.clickFile(1);
    QCOMPARE(w.files()->fileName(), QStringLiteral("b.jpg"));

    const QByteArray b = box.path("d/b.jpg");
    switch (change) {
    case Change::None:
        break;
    case Change::Deleted:
        QVERIFY(::unlink(b.constData()) == 0);
        break;
    case Change::Replaced:
        // As another program saves: a new file renamed over the old name.
        QVERIFY(box.writeFile("d/.b.new", picture(9)));
        QVERIFY(::rename(box.path("d/.b.new").constData(), b.constData()) == 0);
        break;
    case Change::Fifo:
        QVERIFY(::unlink(b.constData()) == 0 && ::mkfifo(b.constData(), 0644) == 0);
        break;
    case Change::Folder:
        QVERIFY(::unlink(b.constData()) == 0 && box.makeFolder("d/b.jpg") &&
                box.writeFile("d/b.jpg/x.jpg", picture(4)));
        break;
    }
    const FolderState before = snapshot(box.root());
    const int shown = int(w.messages.shown().size());
    const QString countBefore = w.mainWindow()->statusText();

    // Only the picture the preview showed is filed: one replaced after it was shown is not, as nothing is when
    // the file is gone or the target is its own folder; each says why, once.
    const bool fileable = target == Target::Plain && change == Change::None;
    if (!fileable)
        w.messages.answer(MessageAnswer::Ok);
    // A FIFO must not block the double-click: the test would hang here (and time out) if it did.
    w.doubleClickTarget(0);
    const FolderState after = snapshot(box.root());
    QCOMPARE(int(w.messages.shown().size()), shown + (fileable ? 0 : 1));

    if (!fileable) {
        const QString said = w.messages.texts().constLast();
        QVERIFY2(said.startsWith(copy ? QStringLiteral("b.jpg was not copied to Target: ")
                                      : QStringLiteral("b.jpg was not moved to Target: ")),
                 qPrintable(said));
        QVERIFY2(describeChanges(before, after) == QLatin1String("  (no change)"),
                 qPrintable(failure(QStringLiteral("nothing may change"), before, after)));
        QCOMPARE(w.mainWindow()->statusText(), countBefore);
        QCOMPARE(w.files()->fileName(), QStringLiteral("b.jpg"));
        return;
    }
    FileOperation op;
    op.kind = copy ? FileOperation::Copy : FileOperation::Move;
    op.source = "d/b.jpg";
    op.destination = "t/b.jpg";
    op.reportedOk = w.mainWindow()->statusText() != countBefore;
    const QStringList faults = checkFileOperation(before, after, op, box.root());
    QVERIFY2(faults.isEmpty(), qPrintable(failure(faults.join(QStringLiteral("; ")), before, after)));
    QVERIFY2(op.reportedOk, qPrintable(failure(QStringLiteral("not filed"), before, after)));
}

void TestWindowCases::unusableTargetFolder_data() {
    QTest::addColumn<QByteArray>("folder"); // "T" stands for the target folder's path
    QTest::addColumn<bool>("usable");
    QTest::newRow("plain folder") << QByteArray("T") << true;
    // Cut at the NUL, the path would name the file "T/../victim": the picture would land there.
    QTest::newRow("NUL inside") << QByteArray("T/../victim\0/more", 17) << false;
    QTest::newRow("NUL at the end") << QByteArray("T\0", 2) << false;
    QTest::newRow("control character \\x01") << QByteArray("T\x01") << false;
    QTest::newRow("tab") << QByteArray("T\tx") << false;
    QTest::newRow("escape sequence") << QByteArray("T\x1b[31m") << false;
    QTest::newRow("DEL") << QByteArray("T\x7f") << false;
    QTest::newRow("C1 control U+0085") << QByteArray("T\xc2\x85") << false;
}

void TestWindowCases::unusableTargetFolder() {
    QFETCH(QByteArray, folder);
    QFETCH(bool, usable);
    Sandbox box;
    QVERIFY(threePictures(box));
    QVERIFY(box.makeFolder("app"));
    folder.replace("T", box.path("t"));
    // Every spelling made, so the folder itself would be found if the path were used as it stands.
    if (!folder.contains('\0'))
        QVERIFY(::mkdir(folder.constData(), 0755) == 0 || folder == box.path("t"));
    QVERIFY(box.writeFile("app/targets.ini", targetsWithFolder(folder), 0644));
    for (const bool copy : {true, false}) {
        Window w(box, QFile::decodeName(box.path("app")));
        QCOMPARE(w.state().targets.count(), 1);
        w.files()->setPath(QFile::decodeName(box.path("d")));
        QTest::mouseClick(copy ? copyOption(w.mainWindow()) : moveOption(w.mainWindow()), Qt::LeftButton);
        w.clickFile(0);
        const FolderState before = snapshot(box.root());
        if (!usable)
            w.messages.answer(MessageAnswer::Ok);
        w.doubleClickTarget(0);
        const FolderState after = snapshot(box.root());
        if (usable) {
            QVERIFY(w.messages.shown().isEmpty());
            QVERIFY(after.contains("t/a.jpg"));
            QVERIFY(box.writeFile("d/a.jpg", picture(1))); // the next round has its picture again
            QVERIFY(::unlink(box.path("t/a.jpg").constData()) == 0);
            continue;
        }
        QVERIFY2(describeChanges(before, after) == QLatin1String("  (no change)"),
                 qPrintable(failure(QStringLiteral("the picture went somewhere"), before, after)));
        QCOMPARE(w.messages.texts(), QStringList{NoFolder});
        // Nothing happened, so the selection and preview stay as they were.
        QCOMPARE(w.files()->fileName(), QStringLiteral("a.jpg"));
    }
}

void TestWindowCases::nameNotValidUtf8() {
    Sandbox box;
    QVERIFY(box.makeFolder("d") && box.makeFolder("t"));
    // A name in Latin-1 beside the name it would turn into if it were read as UTF-8 with a replacement
    // character: a program that mixes them up files or deletes the wrong picture.
    QVERIFY(box.writeFile("d/caf\xe9.jpg", picture(1)));
    QVERIFY(box.writeFile("d/caf\xef\xbf\xbd.jpg", picture(2)));
    QVERIFY(box.writeFile("d/plain.jpg", picture(3)));
    Window w(box);
    w.state().targets.append(QStringLiteral("Target"));
    w.state().targets.setSlot(0, QFile::decodeName(box.path("t")));
    w.files()->setPath(QFile::decodeName(box.path("d")));
    const FolderState start = snapshot(box.root());

    // Either listed and handled, or left out; here: what is listed is what is filed.
    const QStringList listed = w.listed();
    QVERIFY2(listed.size() == 2 || listed.size() == 3, qPrintable(listed.join(u',')));
    QTest::mouseClick(moveOption(w.mainWindow()), Qt::LeftButton);
    int filed = 0;
    while (w.files()->count() > 0) {
        w.clickFile(0);
        const QString name = w.files()->fileName();
        w.doubleClickTarget(0);
        QVERIFY2(!w.listed().contains(name), qPrintable(name + QStringLiteral(" was not moved")));
        ++filed;
    }
    const FolderState after = snapshot(box.root());
    // Exactly the listed files moved, each as a whole, and nothing else went anywhere.
    int moved = 0;
    for (auto it = start.begin(); it != start.end(); ++it) {
        if (!it.key().startsWith("d/"))
            continue;
        const QByteArray target = "t/" + it.key().mid(2);
        if (after.contains(it.key())) {
            QVERIFY2(after.value(it.key()).sameFile(*it), it.key().constData());
        } else {
            QVERIFY2(after.value(target).hash == it->hash, it.key().constData());
            ++moved;
        }
    }
    QCOMPARE(moved, filed);
    QCOMPARE(moved, int(listed.size()));
    if (listed.size() == 2)
        QVERIFY2(after.value("d/caf\xe9.jpg").sameFile(start.value("d/caf\xe9.jpg")),
                 "the name left out of the list was touched");
}

void TestWindowCases::deleteLinkOrNewlineName_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("link");
    QTest::newRow("a symbolic link: only the link goes") << QByteArray("link.jpg") << true;
    QTest::newRow("a name with a newline") << QByteArray("two\nlines.jpg") << false;
    QTest::newRow("a name with a percent and a space") << QByteArray("100% sure.jpg") << false;
}

void TestWindowCases::deleteLinkOrNewlineName() {
    QFETCH(QByteArray, name);
    QFETCH(bool, link);
    Sandbox box;
    QVERIFY(box.makeFolder("d") && box.makeFolder("elsewhere"));
    QVERIFY(box.writeFile("elsewhere/real.jpg", picture(1)));
    if (link)
        QVERIFY(::symlink("../elsewhere/real.jpg", box.path("d/" + name).constData()) == 0);
    else
        QVERIFY(box.writeFile("d/" + name, picture(2)));
    Window w(box);
    w.files()->setPath(QFile::decodeName(box.path("d")));
    QCOMPARE(w.listed(), QStringList{QFile::decodeName(name)});
    w.clickFile(0);
    const FolderState before = snapshot(box.root());
    QTest::mouseClick(deleteFileButton(w.mainWindow()), Qt::LeftButton);
    const FolderState after = snapshot(box.root());

    FileOperation op;
    op.kind = FileOperation::Trash;
    op.source = "d/" + name;
    op.reportedOk = true;
    const QStringList faults = checkFileOperation(before, after, op, box.root());
    QVERIFY2(faults.isEmpty(), qPrintable(failure(faults.join(QStringLiteral("; ")), before, after)));
    QVERIFY(after.value("elsewhere/real.jpg").sameFile(before.value("elsewhere/real.jpg")));

    // The .trashinfo gives the path back byte for byte, and the file goes back whole.
    const QByteArray info = box.path("xdg/Trash/info/" + name + ".trashinfo");
    QFile infoFile(QFile::decodeName(info));
    QVERIFY(infoFile.open(QIODevice::ReadOnly));
    const QByteArray text = infoFile.readAll();
    QCOMPARE(trashInfoPath(text), box.path("d/" + name));
    TrashResult trashed;
    trashed.trashedFile = QFile::decodeName(box.path("xdg/Trash/files/" + name));
    trashed.infoFile = QFile::decodeName(info);
    QVERIFY(restoreFromTrash(trashed, QFile::decodeName(box.path("d/" + name))));
    QVERIFY(factsOf(box.path("d/" + name)).sameFile(before.value("d/" + name)));
}

QTEST_MAIN(TestWindowCases)
#include "tst_window_cases.moc"

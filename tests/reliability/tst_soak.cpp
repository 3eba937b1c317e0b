// A long sorting session through the main window: 2,000 small pictures on two "cards" whose pictures share
// their names (as two cameras' IMG_0001 do), sorted by a seeded random mix of copies, moves, deletes,
// target edits, refreshes and folder changes, all through the window's own controls. After every step every
// picture must still be whole in a card, a target folder or the trash; nothing else may appear (no
// temporary, no partial file), every trashed file keeps its .trashinfo, and the status bar's count grows
// exactly when a picture was filed.

#include "main_window/file_list.h"
#include "main_window/folder_list.h"
#include "main_window/main_window.h"
#include "registry/program_state.h"
#include "support/main_window_fixture.h"
#include "support/message_script.h"
#include "support/scratch_fs.h"
#include "support/test_files.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTest>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int PicturesPerCard = 1000;
constexpr int MaxSteps = 6000;
const QString NoFolder = QStringLiteral("This target has no folder. Choose one with Edit Target.");
const QString EmptyList = QStringLiteral("Please Select A File To Place Into This Target");
const QString NoFile = QStringLiteral("No file selected!");

QByteArray hashOf(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

/// A 4 × 4 BMP whose first pixel is the picture's number: no two pictures have the same bytes.
QByteArray pictureBytes(int id) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    image.setPixel(0, 0, qRgb((id >> 16) & 0xFF, (id >> 8) & 0xFF, id & 0xFF));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

/// Where the pictures are now, by content, folder by folder. After a step only the folders it can have
/// touched are read again, and in them only the new entries (by name and inode: the program never writes
/// into a file in place, it renames whole files); a full census reads every folder and every file again, so
/// anything else that changed shows there.
class Census {
public:
    Census(const QStringList& folders, const QString& trash, const QSet<QByteArray>& known)
        : m_folders(folders), m_trash(trash), m_known(known) {}

    /// Reads `touched` (all folders when `full`) again; returns every problem met: an unknown or hidden
    /// file, a trash entry without its .trashinfo.
    QStringList take(const QStringList& touched, bool full = false) {
        if (full)
            m_hashes.clear();
        for (const QString& folder : full ? m_folders : touched)
            if (m_folders.contains(folder))
                rescan(folder);
        rescan(m_trash + QStringLiteral("/files"));
        QStringList problems;
        for (const Folder& f : std::as_const(m_state))
            problems << f.problems;
        const QSet<QByteArray> infos = names(m_trash + QStringLiteral("/info"));
        const Folder& trashed = m_state[m_trash + QStringLiteral("/files")];
        for (const QByteArray& name : trashed.names)
            if (!infos.contains(name + ".trashinfo"))
                problems << QStringLiteral("trashed without .trashinfo: ") + QFile::decodeName(name);
        if (infos.size() != trashed.names.size())
            problems << QStringLiteral("%1 .trashinfo files for %2 trashed files")
                            .arg(infos.size())
                            .arg(trashed.names.size());
        return problems;
    }

    bool holds(const QByteArray& hash) const { return m_count.value(hash) > 0; }
    bool inTrash(const QByteArray& hash) const {
        return m_state.value(m_trash + QStringLiteral("/files")).hashes.contains(hash);
    }
    int trashed() const { return int(m_state.value(m_trash + QStringLiteral("/files")).names.size()); }

private:
    struct Folder {
        QList<QByteArray> names;
        QList<QByteArray> hashes;
        QStringList problems;
    };

    static QSet<QByteArray> names(const QString& folder) {
        QSet<QByteArray> result;
        if (DIR* dir = ::opendir(QFile::encodeName(folder).constData())) {
            while (const dirent* entry = ::readdir(dir))
                if (entry->d_type != DT_DIR)
                    result.insert(QByteArray(entry->d_name));
            ::closedir(dir);
        }
        return result;
    }

    void rescan(const QString& path) {
        Folder& state = m_state[path];
        for (const QByteArray& hash : std::as_const(state.hashes))
            --m_count[hash];
        state = Folder();
        const QByteArray folder = QFile::encodeName(path);
        DIR* dir = ::opendir(folder.constData());
        if (!dir)
            return;
        while (const dirent* entry = ::readdir(dir)) {
            if (entry->d_type == DT_DIR)
                continue;
            const QByteArray name(entry->d_name);
            const QByteArray file = folder + '/' + name;
            if (name.startsWith('.')) {
                state.problems << QStringLiteral("a hidden file was left: ") + QFile::decodeName(file);
                continue;
            }
            const QByteArray key = file + '#' + QByteArray::number(quint64(entry->d_ino));
            auto cached = m_hashes.constFind(key);
            if (cached == m_hashes.constEnd())
                cached = m_hashes.insert(key, hashOf(readAll(QFile::decodeName(file))));
            if (!m_known.contains(*cached))
                state.problems << QStringLiteral("a file that is no picture of ours (partial?): ") +
                                      QFile::decodeName(file);
            state.names << name;
            state.hashes << *cached;
            ++m_count[*cached];
        }
        ::closedir(dir);
    }

    QStringList m_folders;
    QString m_trash;
    QSet<QByteArray> m_known;
    QHash<QString, Folder> m_state;
    QHash<QByteArray, QByteArray> m_hashes;
    QHash<QByteArray, int> m_count;
};

int filedCount(const MainWindow* mainWindow) {
    const QString text = mainWindow->statusText();
    return text.mid(text.lastIndexOf(u' ') + 1).toInt();
}

} // namespace

class TestSoak : public QObject {
    Q_OBJECT
private slots:
    void sortingSession();
};

void TestSoak::sortingSession() {
    QTemporaryDir dir;
    const QString root = dir.path();
    EnvironmentOverride xdg("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/data")));
    const QString trash = root + QStringLiteral("/data/Trash");
    const QStringList cards = {root + QStringLiteral("/cardA"), root + QStringLiteral("/cardB")};

    // The pictures: the same names on both cards, other content.
    QSet<QByteArray> known;
    for (int c = 0; c < 2; ++c) {
        QVERIFY(QDir().mkpath(cards[c]));
        for (int n = 1; n <= PicturesPerCard; ++n) {
            const QByteArray bytes = pictureBytes(c * PicturesPerCard + n);
            known.insert(hashOf(bytes));
            QFile f(cards[c] + QStringLiteral("/IMG_%1.BMP").arg(n, 4, 10, QLatin1Char('0')));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        }
    }
    QCOMPARE(known.size(), 2 * PicturesPerCard);

    MessageScript messages;
    MainWindowFixture window;
    MainWindow* mainWindow = window.mainWindow;
    QVERIFY(mainWindow);
    ProgramState& state = *window.state;
    FileList* files = fileList(mainWindow);

    // Target folders: some made, one that never exists, and the cards themselves (filing into the folder a
    // picture is in must leave it alone).
    QStringList folders;
    for (int t = 0; t < 6; ++t) {
        folders << root + QStringLiteral("/targets/T%1").arg(t);
        QVERIFY(QDir().mkpath(folders.last()));
    }
    QStringList edits = folders;
    edits << root + QStringLiteral("/targets/missing") << cards << QString();
    for (int t = 0; t < 4; ++t) {
        state.targets.append(QStringLiteral("Target %1").arg(t));
        state.targets.setSlot(t, folders[t]);
    }
    const QStringList scanned = QStringList(cards) << folders;

    QRandomGenerator random(20261222);
    Census census(scanned, trash, known);
    QStringList problems = census.take({}, true);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));

    folderList(mainWindow)->setPath(cards[0]);
    QCOMPARE(files->count(), PicturesPerCard);
    int steps = 0;
    int filings = 0, refusals = 0, deletions = 0;
    const auto clickFile = [&](int row) {
        const QModelIndex index = files->model()->index(row, 0);
        files->scrollTo(index);
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualRect(index).center());
    };
    const auto doubleClickTarget = [&](int row) {
        QListView* view = targetList(mainWindow);
        const QPoint centre = view->visualRect(view->model()->index(row, 0)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
    };

    for (; steps < MaxSteps; ++steps) {
        if (QDir(cards[0]).isEmpty(QDir::Files) && QDir(cards[1]).isEmpty(QDir::Files))
            break;
        if (steps % 1000 == 0)
            qInfo("step %d", steps);
        const int shownBefore = int(messages.shown().size());
        if (messages.pending() == 0)
            messages.answer(MessageAnswer::Ok);
        QString what;
        QStringList allowedMessages;
        // A filing that cannot happen says so: "IMG_0224.BMP was not moved to Target 0: It is already there".
        QString allowedFailure;
        bool counted = false;
        QStringList touched{files->path()};
        const int roll = int(random.bounded(100));

        if (files->count() == 0 || roll < 4) {
            // Change to the other card (or to a card that still has pictures).
            const QString other = files->path() == cards[0] ? cards[1] : cards[0];
            folderList(mainWindow)->setPath(QDir(other).isEmpty(QDir::Files) ? files->path() : other);
            what = QStringLiteral("open ") + files->path();
        } else if (roll < 70) {
            // File the picture: click it, pick Copy or Move, double-click a target.
            clickFile(int(random.bounded(files->count())));
            const bool copy = random.bounded(100) < 35;
            QTest::mouseClick(copy ? copyOption(mainWindow) : moveOption(mainWindow), Qt::LeftButton);
            const int k = int(random.bounded(state.targets.count()));
            const QString source = state.sourcePath;
            const QString folder = slotText(state.targets.slot(k));
            const QString destination = folder + u'/' + files->fileName();
            const QByteArray content = hashOf(readAll(source));
            const QByteArray old = QFile::exists(destination) ? hashOf(readAll(destination)) : QByteArray();
            const int countBefore = filedCount(mainWindow);
            const int trashedBefore = census.trashed();
            const bool canFile = !folder.isEmpty() && QFileInfo(folder).isDir() &&
                                 QFileInfo(folder).canonicalFilePath() != QFileInfo(files->path()).canonicalFilePath();
            what = QStringLiteral("%1 %2 to %3")
                       .arg(copy ? QLatin1String("copy") : QLatin1String("move"), source,
                            folder.isEmpty() ? QStringLiteral("(no folder)") : folder);
            if (folder.isEmpty())
                allowedMessages << NoFolder;
            else if (!QFileInfo::exists(folder))
                // Asked whether to make it; the step's answer is not Create Folder, so nothing is filed.
                allowedMessages << QStringLiteral("The folder of the target ") + state.targets.name(k) +
                                       QStringLiteral(" does not exist: ") + folder +
                                       (copy ? QStringLiteral("\nCreate it and copy ")
                                             : QStringLiteral("\nCreate it and move ")) +
                                       files->fileName() + QStringLiteral(" there?");
            else if (!canFile)
                allowedFailure = files->fileName() +
                                 (copy ? QStringLiteral(" was not copied to ") : QStringLiteral(" was not moved to ")) +
                                 state.targets.name(k) + QStringLiteral(": ");
            doubleClickTarget(k);
            touched << folder;
            problems = census.take(touched);
            counted = true;
            const bool filed = filedCount(mainWindow) == countBefore + 1;
            QVERIFY2(filed == canFile,
                     qPrintable(QStringLiteral("step %1, %2: the count says %3")
                                    .arg(steps)
                                    .arg(what, filed ? QLatin1String("filed") : QLatin1String("not filed"))));
            if (filed) {
                ++filings;
                QVERIFY2(hashOf(readAll(destination)) == content,
                         qPrintable(QStringLiteral("step %1, %2: counted, but the destination is not the picture")
                                        .arg(steps)
                                        .arg(what)));
                QVERIFY2(copy == QFile::exists(source),
                         qPrintable(QStringLiteral("step %1, %2: the source is wrong").arg(steps).arg(what)));
                // An older picture of that name with other content went to the trash, not away.
                if (!old.isEmpty() && old != content)
                    QVERIFY2(
                        census.trashed() == trashedBefore + 1,
                        qPrintable(
                            QStringLiteral("step %1, %2: the old destination was not trashed").arg(steps).arg(what)));
            } else {
                ++refusals;
                QVERIFY2(
                    hashOf(readAll(source)) == content,
                    qPrintable(QStringLiteral("step %1, %2: not filed, and the source changed").arg(steps).arg(what)));
            }
        } else if (roll < 80) {
            // Delete: to the trash, with no question.
            clickFile(int(random.bounded(files->count())));
            const QString path = files->path() + u'/' + files->fileName();
            const QByteArray content = hashOf(readAll(path));
            what = QStringLiteral("delete ") + path;
            allowedMessages << NoFile;
            QTest::mouseClick(deleteFileButton(mainWindow), Qt::LeftButton);
            problems = census.take(touched);
            counted = true;
            QVERIFY2(!QFile::exists(path), qPrintable(QStringLiteral("step %1, %2: still there").arg(steps).arg(what)));
            QVERIFY2(census.inTrash(content),
                     qPrintable(QStringLiteral("step %1, %2: not in the trash").arg(steps).arg(what)));
            ++deletions;
        } else if (roll < 90) {
            // Edit a target: another folder (made, missing, a card, or none), or another name.
            const int k = int(random.bounded(state.targets.count()));
            if (random.bounded(4) == 0) {
                state.targets.setName(k, QStringLiteral("Renamed %1").arg(steps));
                what = QStringLiteral("rename target %1").arg(k);
            } else {
                const QString folder = edits[int(random.bounded(edits.size()))];
                state.targets.setSlot(k, folder);
                what = QStringLiteral("target %1 now files into %2").arg(k).arg(folder);
            }
        } else {
            refreshAction(mainWindow)->trigger();
            what = QStringLiteral("refresh");
        }

        touched << files->path();
        if (!counted || steps % 250 == 0)
            problems << census.take(touched, steps % 250 == 0);
        for (const QByteArray& picture : std::as_const(known))
            if (!census.holds(picture)) {
                problems << QStringLiteral("a picture is lost");
                break;
            }
        QVERIFY2(problems.isEmpty(),
                 qPrintable(QStringLiteral("step %1, %2:\n").arg(steps).arg(what) + problems.join(u'\n')));
        for (int m = shownBefore; m < messages.shown().size(); ++m) {
            const QString text = messages.shown().at(m).text;
            QVERIFY2(allowedMessages.contains(text) || (text == EmptyList && files->count() == 0) ||
                         (!allowedFailure.isEmpty() && text.startsWith(allowedFailure) &&
                          text.size() > allowedFailure.size()),
                     qPrintable(QStringLiteral("step %1, %2: message \"%3\"").arg(steps).arg(what, text)));
        }
        problems.clear();
    }

    // The end: both cards sorted out, every picture in a target or the trash, whole.
    QVERIFY2(steps < MaxSteps, "the session did not get through the pictures");
    QVERIFY(census.take({}, true).isEmpty());
    for (const QByteArray& picture : std::as_const(known))
        QVERIFY(census.holds(picture));
    qInfo("%d steps: %d filings, %d refused or failed, %d deletions, %d files in the trash", steps, filings, refusals,
          deletions, census.trashed());
    QVERIFY(filings > 1000 && deletions > 100 && refusals > 50);
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"

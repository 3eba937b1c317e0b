#include "bench_sorting.h"

#include "bench_baselines.h"
#include "bench_formats.h"
#include "bench_inputs.h"
#include "bench_window.h"

#include "filesystem/file_ops.h"
#include "filesystem/test_hooks.h"
#include "filing/filing_commands.h"
#include "filing/preview_cache.h"
#include "main_window/file_list.h"
#include "main_window/main_window.h"
#include "main_window/picture_view.h"
#include "main_window/sorting_view.h"
#include "pictures/decoder_helper.h"
#include "pictures/picture_loader.h"
#include "registry/program_state.h"
#include "support/widgets.h"

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListView>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace {
const Scenario keyNext10k = scenarioNamed("key_next_10k");
const Scenario fullScreenNext10k = scenarioNamed("fullscreen_next_10k");
const Scenario filmstripNext10k = scenarioNamed("filmstrip_next_10k");
// A target key in the compare view (View › Compare With Next) until the next pair is shown.
const Scenario compareNext = scenarioNamed("compare_next");
const Scenario undoJournalOverhead = scenarioNamed("undo_journal_overhead");
const Scenario captureNext10k = scenarioNamed("capture_next_10k");
const Scenario previewHeicCold = scenarioNamed("preview_heic_cold");
const Scenario previewRawCold = scenarioNamed("preview_raw_cold");
// The longest the window's thread does not answer during a Move of a 200 MB picture to another file system,
// against the 50 ms after which a user sees a window hang.
const Scenario transferStall = scenarioNamed("transfer_stall");
// The same during Undo of such a Move, which copies the picture back.
const Scenario undoStall = scenarioNamed("undo_stall");
// The same while target keys come faster than the Moves they ask for end: 20 keys 150 ms apart, each a Move of a
// 24-megapixel JPEG to another file system whose writes are slowed to a card's pace.
const Scenario burstToSlowDisk = scenarioNamed("burst_to_slow_disk");
// Target keys at a steady pace in the full-screen view, each a Move on the same file system: the share of keys
// whose next picture was on the screen before the next key. 24-megapixel HEIC pictures, a key every 300 ms (a
// single decoder takes about a second a picture), and 24-megapixel JPEGs, a key every 100 ms.
const Scenario burstHeic = scenarioNamed("burst_heic");
const Scenario burstJpeg100 = scenarioNamed("burst_jpeg_100");
// The 1/8 decode of the 24-megapixel JPEG through a decoder helper, against the same decode in this process.
const Scenario decoderHelperOverhead = scenarioNamed("decoder_helper_overhead");
constexpr qint64 StallPictureBytes = 200 * 1024 * 1024;
constexpr int BurstKeys = 20;
constexpr int BurstKeyInterval = 150;
// A sleep after each 256 KB block written: a 6.6 MB JPEG then takes about half a second to move (about 13 MB/s,
// a slow card or a USB 2 stick), more than three key intervals.
constexpr int BurstWriteDelayMicroseconds = 20000;

const QSize PhotoSize(6000, 4000);
const QSize FullScreen(1920, 1080);
// A phone's HEIC of a 24-megapixel photo at about three quarters of the JPEG's size (4.9 MB).
constexpr int HeicQuality = 50;

/// The picture a view holds now: the preview's or the full-screen view's.
qint64 shownPictureKey(QWidget* view) {
    if (auto* picture = qobject_cast<PictureView*>(view))
        return picture->picture().cacheKey();
    if (auto* sorting = qobject_cast<SortingView*>(view))
        return sorting->picture().cacheKey();
    return 0;
}

/// The picture beside it in the compare view.
qint64 secondPictureKey(QWidget* view) {
    if (auto* picture = qobject_cast<PictureView*>(view))
        return picture->secondPicture().cacheKey();
    if (auto* sorting = qobject_cast<SortingView*>(view))
        return sorting->secondPicture().cacheKey();
    return 0;
}

QSize secondPictureSize(QWidget* view) {
    if (auto* picture = qobject_cast<PictureView*>(view))
        return picture->secondPicture().size();
    if (auto* sorting = qobject_cast<SortingView*>(view))
        return sorting->secondPicture().size();
    return {};
}

QSize shownPictureSize(QWidget* view) {
    if (auto* picture = qobject_cast<PictureView*>(view))
        return picture->picture().size();
    if (auto* sorting = qobject_cast<SortingView*>(view))
        return sorting->picture().size();
    return {};
}

/// A key pressed and released in `receiver`, as the keyboard sends it to the widget with the focus.
void pressKey(QWidget* receiver, int key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(receiver, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(receiver, &release);
}

/// The files in `folder`, by name.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

/// Waits, letting the window work, until `done`; false if it never came within a few seconds.
bool waitFor(MainWindow& mainWindow, const std::function<bool()>& done) {
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        settle(mainWindow);
    }
    return done();
}

/// One filing, from the user's action until the next picture is painted, and everything around it that is not
/// timed: the filed files put back and the entry selected again, the pictures decoded ahead as while the user
/// looked at it.
struct Filing {
    WindowUnderTest* window = nullptr;
    QString target;
    /// The entry filed.
    int index = 0;
    /// Its files in the folder: the entry first, then the companions that go with it.
    QStringList files;
    /// Where the next picture is painted.
    QWidget* view = nullptr;
    /// What the user does that files the entry into the first target.
    std::function<void()> file;
    /// What follows it that is not waited for (a key's release).
    std::function<void()> afterwards;
    /// Lets every window of the scenario finish what it started (the others' decoding ahead among it).
    std::function<void()> settleAll;
    /// The compare view: the next pair is shown once the picture beside the next one is painted too.
    bool pair = false;
};

Run filingRun(const Filing& filing, const PaintProbe* probe) {
    return [filing, probe](QString& error) -> std::optional<double> {
        MainWindow& mainWindow = filing.window->mainWindow();
        FileList* list = fileList(&mainWindow);
        const QDir folder(list->path());
        const QDir target(filing.target);
        const QString& filed = filing.files.first();
        list->reload();
        const QString next = list->fileName(filing.index + 1);
        if (list->fileName(filing.index) != filed || !list->setCurrentRow(filing.index)) {
            error = QStringLiteral("the file list does not show ") + filed + QStringLiteral(" where it was");
            return std::nullopt;
        }
        filing.window->state().targets.select(0);
        filing.settleAll();
        if (QFileInfo(filing.window->state().sourcePath).fileName() != filed) {
            error = QStringLiteral("selecting a file does not make it the source of the transfer");
            return std::nullopt;
        }
        const int boxes = messageCount();
        const qint64 before = shownPictureKey(filing.view);
        const qint64 secondBefore = secondPictureKey(filing.view);
        const Stopwatch clock;
        filing.file();
        const bool shown = finishPainting(filing.view, [&] {
            const qint64 key = shownPictureKey(filing.view);
            const qint64 second = secondPictureKey(filing.view);
            return key != before && probe->paintedPictureKey() == key &&
                   (!filing.pair || (second != secondBefore && probe->paintedSecondKey() == second));
        });
        const double ms = clock.ms();
        if (filing.afterwards)
            filing.afterwards();
        // Put the files back for the next run, outside the measured part.
        QStringList notFiled;
        for (const QString& name : filing.files)
            if (folder.exists(name) || !QFile::rename(target.filePath(name), folder.filePath(name)))
                notFiled << name;
        if (messageCount() != boxes)
            error = QStringLiteral("a message box was raised: ") + lastMessage();
        else if (!notFiled.isEmpty())
            error = QStringLiteral("these files did not go into the target folder: ") + notFiled.join(u", ");
        else if (!shown)
            error = QStringLiteral("the next picture was not shown");
        else if (QFileInfo(filing.window->state().sourcePath).fileName() != next)
            error = QStringLiteral("the selection went to ") + filing.window->state().sourcePath +
                    QStringLiteral(" instead of ") + next;
        if (!error.isEmpty())
            return std::nullopt;
        return ms;
    };
}

/// A baseline run: `decode` of `path`, which gives the decoded size (empty when it failed).
Run decodeRun(const std::function<QString()>& path, const std::function<QSize(const QString&)>& decode,
              const QString& decoder) {
    return [=](QString& error) -> std::optional<double> {
        const QString file = path();
        const Stopwatch clock;
        const QSize size = decode(file);
        const double ms = clock.ms();
        if (size.isEmpty()) {
            error = decoder + QStringLiteral(" could not decode ") + file;
            return std::nullopt;
        }
        return ms;
    };
}

class SortingBench {
public:
    explicit SortingBench(const SortingBenchContext& context) : m_context(context) {}
    void run();

private:
    bool wanted(const Scenario& s) const { return m_context.wanted(s); }
    void record(const Figures& f) const { m_context.record(f); }
    QString path(const QString& name) const { return QDir(m_context.root).filePath(name); }

    /// A folder of 10,000 files named as the other scenarios' (made once), or empty with `error` set.
    QString folder10k(const QString& name, QString& error);
    /// Makes entries first .. last of the window's list real pictures (files of their own); false if the
    /// list's order changed with them.
    bool placePictures(WindowUnderTest& window, int first, int last, QString& error);
    Filing filingOf(WindowUnderTest& window, int index, const std::function<void()>& file) const;

    void keyScenarios();
    Figures keyScenario(WindowUnderTest& window, const Scenario& s, int index, bool fullScreen, bool filmstrip,
                        bool compare = false);
    void journalScenario();
    void stallScenario();
    void undoStallScenario();
    void burstScenario();
    void paceScenario(const Scenario& s, const QString& picture, const QString& extension, int keys, int intervalMs);
    void helperOverheadScenario();
    void captureScenario();
    void coldScenario(const Scenario& s, const QString& picture, const QString& extension,
                      const std::function<QSize(const QString&, QSize)>& decode, const QString& decoder);

    const QString& heic(QString& error);
    const QString& dng(QString& error);

    SortingBenchContext m_context;
    QString m_folder10k;
    QString m_heic;
    QString m_dng;
};

QString SortingBench::folder10k(const QString& name, QString& error) {
    const QString folder = path(name);
    if (QFileInfo::exists(folder))
        return folder;
    // The same seed as the file list's scenarios: the same 10,000 names.
    if (!QDir().mkpath(folder) || !makeFolder(folder, 10000, 10, error))
        return QString();
    return folder;
}

bool SortingBench::placePictures(WindowUnderTest& window, int first, int last, QString& error) {
    FileList* list = fileList(&window.mainWindow());
    const QDir folder(list->path());
    QStringList names;
    for (int i = first; i <= last; ++i)
        names << list->fileName(i);
    for (const QString& name : names) {
        if (!placePicture(m_context.photo, folder.filePath(name), true)) {
            error = QStringLiteral("cannot place a picture at ") + folder.filePath(name);
            return false;
        }
    }
    list->reload();
    settle(window.mainWindow());
    for (int i = first; i <= last; ++i) {
        if (list->fileName(i) != names[i - first]) {
            error = QStringLiteral("the file list's order changed on a re-read");
            return false;
        }
    }
    return true;
}

Filing SortingBench::filingOf(WindowUnderTest& window, int index, const std::function<void()>& file) const {
    Filing filing;
    filing.window = &window;
    filing.target = m_context.target;
    filing.index = index;
    filing.files = {fileList(&window.mainWindow())->fileName(index)};
    filing.view = preview(&window.mainWindow());
    filing.file = file;
    filing.settleAll = [&window] { settle(window.mainWindow()); };
    return filing;
}

// A target key (1, the first target's) pressed in the file list, or in the full-screen view, until the next
// picture is painted, against libjpeg's least decode for a view of that size.
Figures SortingBench::keyScenario(WindowUnderTest& window, const Scenario& s, int index, bool fullScreen,
                                  bool filmstrip, bool compare) {
    MainWindow& mainWindow = window.mainWindow();
    FileList* list = fileList(&mainWindow);
    auto* sortingView = widget<SortingView>(&mainWindow, "sortingView");
    auto* fullScreenAction = mainWindow.findChild<QAction*>(QStringLiteral("sortFullScreenAction"));
    if (!sortingView || !fullScreenAction)
        return unavailable(s, QStringLiteral("the main window has no full-screen sorting view"));
    // The entries as they are on disk: the last run of another scenario put its file back.
    list->reload();
    if (!list->setCurrentRow(index))
        return unavailable(s, QStringLiteral("the file list does not select entry %1").arg(index));
    settle(mainWindow);
    QWidget* receiver = list;
    auto* filmstripAction = mainWindow.findChild<QAction*>(QStringLiteral("filmstripAction"));
    if (filmstrip && !filmstripAction)
        return unavailable(s, QStringLiteral("the main window has no filmstrip"));
    if (filmstrip)
        filmstripAction->setChecked(true);
    auto* compareAction = mainWindow.findChild<QAction*>(QStringLiteral("compareAction"));
    if (compare && !compareAction)
        return unavailable(s, QStringLiteral("the main window has no compare view"));
    if (compare) {
        // As the user does it: C. Both pictures are decoded for half the view, which is not measured.
        compareAction->trigger();
        QWidget* view = preview(&mainWindow);
        if (!waitFor(mainWindow, [&] {
                const QSize half = shownSize(PhotoSize, mainWindow.previewSize());
                return shownPictureSize(view) == half && secondPictureSize(view) == half;
            }))
            return unavailable(s, QStringLiteral("the compare view did not show the pair at half the view's size"));
    }
    if (fullScreen) {
        // As the user does it: View › Sort Full Screen. Its picture is decoded again for the larger view once
        // the window has settled at its new size, which must not happen inside a measured run.
        fullScreenAction->trigger();
        const bool entered = waitFor(mainWindow, [&] {
            return mainWindow.isSortingFullScreen() &&
                   shownPictureSize(sortingView) == shownSize(PhotoSize, mainWindow.previewSize());
        });
        const QSize screen = mainWindow.screen() ? mainWindow.screen()->geometry().size() : QSize();
        if (!entered)
            return unavailable(s, QStringLiteral("the full-screen view did not show the picture at its size"));
        if (screen != FullScreen || mainWindow.size() != FullScreen)
            return unavailable(s, QStringLiteral("the screen is %1 x %2 and the window %3 x %4, not 1920 x 1080 "
                                                 "(run it offscreen, as ./run bench does)")
                                      .arg(screen.width())
                                      .arg(screen.height())
                                      .arg(mainWindow.width())
                                      .arg(mainWindow.height()));
        receiver = sortingView;
    } else {
        list->setFocus();
    }
    receiver->setFocus();
    if (mainWindow.focusWidget() != receiver)
        return unavailable(s, QStringLiteral("the key's receiver does not have the focus"));

    const QSize view = mainWindow.previewSize();
    const QSize shown = shownSize(PhotoSize, view);
    std::printf("note: %s: the view fits a picture into %d x %d pixels, a 6000 x 4000 photo is shown at %d x %d\n",
                qPrintable(s.key), view.width(), view.height(), shown.width(), shown.height());
    Filing filing = filingOf(window, index, [receiver] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
        QCoreApplication::sendEvent(receiver, &press);
    });
    filing.afterwards = [receiver] {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
        QCoreApplication::sendEvent(receiver, &release);
    };
    if (fullScreen)
        filing.view = sortingView;
    filing.pair = compare;
    const QString next = QDir(list->path()).filePath(list->fileName(index + 1));
    const PaintProbe probe(filing.view);
    const Figures figures = m_context.pairs(
        s, filingRun(filing, &probe),
        decodeRun([next] { return next; }, [shown](const QString& p) { return decodeJpegCovering(p, shown).size(); },
                  QStringLiteral("libjpeg")));
    if (fullScreen)
        fullScreenAction->trigger();
    if (filmstrip)
        filmstripAction->setChecked(false);
    if (compare)
        compareAction->trigger();
    settle(mainWindow);
    return figures;
}

void SortingBench::keyScenarios() {
    if (!wanted(keyNext10k) && !wanted(fullScreenNext10k) && !wanted(filmstripNext10k) && !wanted(compareNext))
        return;
    QString error;
    const QString folder = folder10k(QStringLiteral("sorting-10k"), error);
    std::optional<WindowUnderTest> window;
    int index = 0;
    if (!folder.isEmpty()) {
        window.emplace(m_context.program, folder);
        if (!window->ready()) {
            error = window->error();
        } else {
            index = fileList(&window->mainWindow())->count() / 2;
            placePictures(*window, index - 2, index + 3, error);
        }
    }
    for (const Scenario* s : {&keyNext10k, &fullScreenNext10k, &filmstripNext10k})
        if (wanted(*s))
            record(error.isEmpty() ? keyScenario(*window, *s, index, s != &keyNext10k, s == &filmstripNext10k)
                                   : unavailable(*s, error));
    if (wanted(compareNext))
        record(error.isEmpty() ? keyScenario(*window, compareNext, index, false, false, true)
                               : unavailable(compareNext, error));
}

// Move, from the double-click on a target until the next picture is painted, in a window whose undo history
// is kept in its journal, against the same in a window whose history cannot have one (its folder would be
// below a regular file) and is kept in memory only. Both windows show the same folder and file the same entry.
void SortingBench::journalScenario() {
    if (!wanted(undoJournalOverhead))
        return;
    QString error;
    const QString folder = folder10k(QStringLiteral("sorting-10k"), error);
    if (folder.isEmpty())
        return record(unavailable(undoJournalOverhead, error));
    const QString notAFolder = path(QStringLiteral("not-a-folder"));
    QFile blocker(notAFolder);
    if (!blocker.open(QIODevice::WriteOnly))
        return record(unavailable(undoJournalOverhead, QStringLiteral("cannot create ") + notAFolder));
    blocker.close();
    WindowUnderTest withJournal(m_context.program, folder, path(QStringLiteral("journal-state")));
    WindowUnderTest inMemory(m_context.program, folder, notAFolder + QStringLiteral("/state"));
    for (const WindowUnderTest* w : {&withJournal, &inMemory})
        if (!w->ready())
            return record(unavailable(undoJournalOverhead, w->error()));
    const QString noJournal = QStringLiteral("The history cannot be kept");
    if (withJournal.mainWindow().lastAction().startsWith(noJournal) ||
        !inMemory.mainWindow().lastAction().startsWith(noJournal))
        return record(unavailable(undoJournalOverhead, QStringLiteral("the journal is not where it should be: ") +
                                                           withJournal.mainWindow().lastAction() + u'|' +
                                                           inMemory.mainWindow().lastAction()));
    const int index = fileList(&withJournal.mainWindow())->count() / 2;
    if (!placePictures(withJournal, index - 2, index + 3, error))
        return record(unavailable(undoJournalOverhead, error));
    const auto settleBoth = [&] {
        settle(withJournal.mainWindow());
        settle(inMemory.mainWindow());
    };
    const auto doubleClick = [](WindowUnderTest& w) {
        return [&w] {
            QListView* targets = targetList(&w.mainWindow());
            emit targets->doubleClicked(targets->model()->index(0, 0));
        };
    };
    Filing journal = filingOf(withJournal, index, doubleClick(withJournal));
    Filing memory = filingOf(inMemory, index, doubleClick(inMemory));
    journal.settleAll = memory.settleAll = settleBoth;
    const PaintProbe journalProbe(journal.view), memoryProbe(memory.view);
    record(m_context.pairs(undoJournalOverhead, filingRun(journal, &journalProbe), filingRun(memory, &memoryProbe)));
}

// Move of a capture (a JPEG with its RAW twin and an XMP sidecar, one entry in the file list) until the next
// capture's JPEG is painted, against libjpeg's 1/8 decode of that JPEG.
void SortingBench::captureScenario() {
    if (!wanted(captureNext10k))
        return;
    QString error;
    const QString folder = folder10k(QStringLiteral("captures-10k"), error);
    const QString& raw = folder.isEmpty() ? folder : dng(error);
    if (raw.isEmpty())
        return record(unavailable(captureNext10k, error));
    WindowUnderTest window(m_context.program, folder);
    if (!window.ready())
        return record(unavailable(captureNext10k, window.error()));
    FileList* list = fileList(&window.mainWindow());
    // Four JPEG entries in a row from the middle on, each made a capture.
    int index = list->count() / 2;
    const auto isJpeg = [list](int i) {
        return list->fileName(i).endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive);
    };
    while (index + 3 < list->count() && !(isJpeg(index - 1) && isJpeg(index) && isJpeg(index + 1) && isJpeg(index + 2)))
        ++index;
    if (index + 3 >= list->count())
        return record(unavailable(captureNext10k, QStringLiteral("no four JPEG entries in a row")));
    if (!placePictures(window, index - 2, index + 3, error))
        return record(unavailable(captureNext10k, error));
    QList<QStringList> captures;
    for (int i = index - 1; i <= index + 2; ++i) {
        const QString name = list->fileName(i);
        const QString base = name.chopped(4);
        const QStringList files{name, base + QStringLiteral(".dng"), base + QStringLiteral(".xmp")};
        if (!placePicture(raw, QDir(folder).filePath(files[1]), true) ||
            !makeXmpSidecar(QDir(folder).filePath(files[2]), error))
            return record(unavailable(captureNext10k, QStringLiteral("cannot make the capture of ") + name));
        captures << files;
    }
    list->reload();
    settle(window.mainWindow());
    for (int i = index - 1; i <= index + 2; ++i) {
        const QStringList& files = captures[i - index + 1];
        if (list->fileName(i) != files[0] || list->companions(i) != QStringList{files[1], files[2]})
            return record(unavailable(captureNext10k, QStringLiteral("the file list does not show the capture of ") +
                                                          files[0] + QStringLiteral(" as one entry")));
    }
    Filing filing = filingOf(window, index, [&window] {
        QListView* targets = targetList(&window.mainWindow());
        emit targets->doubleClicked(targets->model()->index(0, 0));
    });
    filing.files = captures[1];
    const QString next = QDir(folder).filePath(captures[2][0]);
    const PaintProbe probe(filing.view);
    record(m_context.pairs(captureNext10k, filingRun(filing, &probe),
                           decodeRun([next] { return next; }, [](const QString& p) { return decodeJpegEighth(p); },
                                     QStringLiteral("libjpeg"))));
}

// A click on a picture far from the last one, so that nothing prepared it, until it is painted, against decoding
// the same file straight through its library at the size shown. The folder holds nothing but such pictures,
// as a phone's or a camera's does.
void SortingBench::coldScenario(const Scenario& s, const QString& picture, const QString& extension,
                                const std::function<QSize(const QString&, QSize)>& decode, const QString& decoder) {
    // Further apart than the decode-ahead reaches (two behind, ahead twice the decoder helpers and two: at most 18).
    constexpr int Clicks = 16, Apart = 40;
    const QString folder = path(s.key);
    if (!QDir().mkpath(folder))
        return record(unavailable(s, QStringLiteral("cannot create ") + folder));
    for (int i = 1; i <= Clicks * Apart + 1; ++i) {
        const QString name = QStringLiteral("IMG_%1.").arg(i, 4, 10, QLatin1Char('0')) + extension;
        if (!placePicture(picture, QDir(folder).filePath(name), false))
            return record(unavailable(s, QStringLiteral("cannot place the pictures in ") + folder));
    }
    WindowUnderTest window(m_context.program, folder);
    if (!window.ready())
        return record(unavailable(s, window.error()));
    MainWindow& mainWindow = window.mainWindow();
    FileList* list = fileList(&mainWindow);
    PictureView* view = preview(&mainWindow);
    const QSize shown = shownSize(PhotoSize, mainWindow.previewSize());
    const PaintProbe probe(view);
    int turn = 0;
    QString clicked;
    const Run measured = [&](QString& error) -> std::optional<double> {
        const int index = 1 + Apart * turn++ % (Clicks * Apart);
        clicked = list->fileName(index);
        settle(mainWindow);
        const int boxes = messageCount();
        const qint64 before = view->picture().cacheKey();
        const Stopwatch clock;
        const bool selected = list->setCurrentRow(index);
        const bool painted = finishPainting(view, [&] {
            const qint64 key = view->picture().cacheKey();
            return key != before && probe.paintedPictureKey() == key;
        });
        const double ms = clock.ms();
        if (messageCount() != boxes)
            error = QStringLiteral("a message box was raised: ") + lastMessage();
        else if (!selected)
            error = QStringLiteral("the file list did not select entry %1").arg(index);
        else if (!painted)
            error = QStringLiteral("the clicked picture was not shown");
        else if (view->picture().size() != shown)
            error = QStringLiteral("the picture is shown at %1 x %2, not at %3 x %4")
                        .arg(view->picture().width())
                        .arg(view->picture().height())
                        .arg(shown.width())
                        .arg(shown.height());
        else if (QFileInfo(window.state().sourcePath).fileName() != clicked)
            error = QStringLiteral("the source of the transfer is not the clicked file");
        if (!error.isEmpty())
            return std::nullopt;
        return ms;
    };
    record(m_context.pairs(s, measured,
                           decodeRun([&] { return QDir(folder).filePath(clicked); },
                                     [decode, shown](const QString& p) { return decode(p, shown); }, decoder)));
}

const QString& SortingBench::heic(QString& error) {
    if (m_heic.isEmpty()) {
        const Stopwatch clock;
        const QString file = path(QStringLiteral("photo.heic"));
        if (makeHeic(m_context.photo, file, HeicQuality, error)) {
            m_heic = file;
            std::printf("inputs: the photo as a HEIC of %.1f MB (libheif, x265, quality %d), made in %.1f s\n",
                        double(QFileInfo(file).size()) / (1 << 20), HeicQuality, clock.ms() / 1000);
        }
    }
    return m_heic;
}

const QString& SortingBench::dng(QString& error) {
    if (m_dng.isEmpty()) {
        const Stopwatch clock;
        const QString file = path(QStringLiteral("photo.dng"));
        if (makeDng(m_context.photo, file, error)) {
            m_dng = file;
            std::printf("inputs: a DNG of %.1f MB (16-bit RGGB sensor data and the photo as its full-size preview), "
                        "made in %.1f s\n",
                        double(QFileInfo(file).size()) / (1 << 20), clock.ms() / 1000);
        }
    }
    return m_dng;
}

void SortingBench::stallScenario() {
    if (!wanted(transferStall))
        return;
    // Another file system: /dev/shm is a tmpfs on every Linux, the benchmark's folder usually not.
    const std::unique_ptr<QTemporaryDir> other = otherFileSystem(m_context.root);
    if (!other)
        return record(unavailable(transferStall, QStringLiteral("no second file system (/dev/shm) to move to")));
    const QString folder = path(QStringLiteral("stall"));
    QDir().mkpath(folder);
    const QString picture = folder + QStringLiteral("/IMG_9999.JPG");
    QString problem;
    if (!makeLargePicture(m_context.photo, picture, StallPictureBytes, problem))
        return record(unavailable(transferStall, problem));
    WindowUnderTest window(m_context.program, folder);
    if (!window.ready())
        return record(unavailable(transferStall, window.error()));
    MainWindow& mainWindow = window.mainWindow();
    mainWindow.state().targets.setSlot(0, other->path());
    // As the double-click's first click does.
    mainWindow.state().targets.select(0);
    const QString moved = other->path() + QStringLiteral("/IMG_9999.JPG");
    const Run measured = [&](QString& error) -> std::optional<double> {
        if (QFileInfo::exists(moved) && !QFile::rename(moved, picture) &&
            !(QFile::copy(moved, picture) && QFile::remove(moved))) {
            error = QStringLiteral("cannot put the picture back");
            return std::nullopt;
        }
        fileList(&mainWindow)->reload();
        if (!mainWindow.selectFileNamed(QStringLiteral("IMG_9999.JPG"))) {
            error = QStringLiteral("the picture is not listed");
            return std::nullopt;
        }
        settle(mainWindow);
        const QString before = mainWindow.statusText();
        // A timer that should fire every 5 ms: how late it comes is how long the thread did not answer.
        QElapsedTimer clock;
        double expected = 0, worst = 0;
        QTimer ticks;
        ticks.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            const double now = double(clock.nsecsElapsed()) / 1e6;
            worst = std::max(worst, now - expected);
            expected = now + 5;
        });
        clock.start();
        expected = 5;
        ticks.start(5);
        QListView* targets = targetList(&mainWindow);
        QTimer::singleShot(0, [targets] { emit targets->doubleClicked(targets->model()->index(0, 0)); });
        QDeadlineTimer deadline(60000);
        while (mainWindow.statusText() == before && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ticks.stop();
        if (!QFileInfo::exists(moved)) {
            error = QStringLiteral("the picture did not arrive: ") + mainWindow.lastAction();
            return std::nullopt;
        }
        return worst;
    };
    const Run limit = [](QString&) -> std::optional<double> { return 50.0; };
    // Each Move writes 200 MB: a few pairs tell the worst stall well enough.
    record(runPairs(transferStall, measured, limit, 5, 1));
}

// Edit › Undo of a 200 MB Move to another file system, which copies the picture back: the longest the window's
// thread does not answer from the Undo until the picture is back and selected again, against 50 ms.
void SortingBench::undoStallScenario() {
    if (!wanted(undoStall))
        return;
    const std::unique_ptr<QTemporaryDir> other = otherFileSystem(m_context.root);
    if (!other)
        return record(unavailable(undoStall, QStringLiteral("no second file system (/dev/shm) to move to")));
    const QString folder = path(QStringLiteral("undo-stall"));
    QDir().mkpath(folder);
    const QString name = QStringLiteral("IMG_9999.JPG");
    const QString picture = QDir(folder).filePath(name);
    QString problem;
    if (!makeLargePicture(m_context.photo, picture, StallPictureBytes, problem))
        return record(unavailable(undoStall, problem));
    WindowUnderTest window(m_context.program, folder, path(QStringLiteral("undo-stall-state")));
    if (!window.ready())
        return record(unavailable(undoStall, window.error()));
    MainWindow& mainWindow = window.mainWindow();
    auto* commands = mainWindow.findChild<FilingCommands*>();
    auto* undoAction = mainWindow.findChild<QAction*>(QStringLiteral("undoAction"));
    if (!commands || !undoAction)
        return record(unavailable(undoStall, QStringLiteral("the main window has no filing commands or no Undo")));
    if (!waitFor(mainWindow, [commands] { return commands->historyOpened(); }))
        return record(unavailable(undoStall, QStringLiteral("the undo history was not opened")));
    TargetTable& targets = mainWindow.state().targets;
    targets.setSlot(0, other->path());
    const QString moved = QDir(other->path()).filePath(name);
    const QString undoText = QStringLiteral("Undo Move of ") + name + QStringLiteral(" to ") + targets.name(0);
    const Run measured = [&](QString& error) -> std::optional<double> {
        // The Move, not timed: the picture goes to the other file system and the Edit menu names that step.
        fileList(&mainWindow)->reload();
        if (!mainWindow.selectFileNamed(name)) {
            error = QStringLiteral("the picture is not listed");
            return std::nullopt;
        }
        targets.select(0);
        settle(mainWindow);
        const int boxes = messageCount();
        QListView* targetView = targetList(&mainWindow);
        emit targetView->doubleClicked(targetView->model()->index(0, 0));
        if (!waitFor(mainWindow, [&] { return commands->unfinished() == 0; }) || !QFileInfo::exists(moved) ||
            QFileInfo::exists(picture)) {
            error = QStringLiteral("the Move did not take the picture to the other file system: ") +
                    mainWindow.lastAction();
            return std::nullopt;
        }
        if (!waitFor(mainWindow, [&] { return undoAction->isEnabled() && undoAction->text() == undoText; })) {
            error = QStringLiteral("Edit › Undo says \"") + undoAction->text() + QStringLiteral("\", not \"") +
                    undoText + u'"';
            return std::nullopt;
        }
        settle(mainWindow);
        // As the user chooses it: the menu item, through the event loop.
        StallClock clock;
        QTimer::singleShot(0, undoAction, &QAction::trigger);
        const bool undone = clock.runUntil(
            [&] {
                return commands->unfinished() == 0 && mainWindow.lastAction().startsWith(QStringLiteral("Undone: "));
            },
            60000);
        if (messageCount() != boxes)
            error = QStringLiteral("a message box was raised: ") + lastMessage();
        else if (!undone)
            error = QStringLiteral("the Undo did not end: ") + mainWindow.lastAction();
        else if (!QFileInfo::exists(picture) || QFileInfo::exists(moved))
            error = QStringLiteral("the Undo did not bring the picture back");
        else if (mainWindow.currentFileName() != name)
            error = QStringLiteral("the picture brought back is not selected again");
        if (!error.isEmpty())
            return std::nullopt;
        return clock.worstMs();
    };
    const Run limit = [](QString&) -> std::optional<double> { return 50.0; };
    // Each run copies 200 MB there and back: a few pairs tell the worst stall well enough.
    record(runPairs(undoStall, measured, limit, 5, 1));
}

// Target keys at keyboard speed while every Move is slow: 20 keys 150 ms apart, each for another picture, and each a
// Move of a 24-megapixel JPEG to a folder of its own on another file system whose writes are slowed, so the Moves
// queue up. The longest the window's thread does not answer from the first key until the last Move has ended,
// against 50 ms. The selection stays on a picture until its Move has ended, so between two keys the user steps to
// the next picture (Down in the file list). Every Move must file the picture the preview showed at its key.
void SortingBench::burstScenario() {
    if (!wanted(burstToSlowDisk))
        return;
    const std::unique_ptr<QTemporaryDir> other = otherFileSystem(m_context.root);
    if (!other)
        return record(unavailable(burstToSlowDisk, QStringLiteral("no second file system (/dev/shm) to move to")));
    // The keys of the first 20 targets: the row of digits, then the top row of letters.
    static const int keys[BurstKeys] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_6, Qt::Key_7,
                                        Qt::Key_8, Qt::Key_9, Qt::Key_0, Qt::Key_Q, Qt::Key_W, Qt::Key_E, Qt::Key_R,
                                        Qt::Key_T, Qt::Key_Y, Qt::Key_U, Qt::Key_I, Qt::Key_O, Qt::Key_P};
    static const char keyText[] = "1234567890qwertyuiop";
    const QString folder = path(QStringLiteral("burst"));
    QDir().mkpath(folder);
    // More pictures than keys, so the last Down still finds one; each a file of its own, as hard links share the
    // change time that the check of the file the user saw looks at.
    QStringList names;
    for (int i = 1; i <= BurstKeys + 4; ++i)
        names << QStringLiteral("IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0'));
    QStringList targetFolders;
    for (int k = 0; k < BurstKeys; ++k) {
        targetFolders << QDir(other->path()).filePath(QStringLiteral("target-%1").arg(k + 1, 2, 10, QLatin1Char('0')));
        if (!QDir().mkpath(targetFolders.last()))
            return record(unavailable(burstToSlowDisk, QStringLiteral("cannot create ") + targetFolders.last()));
    }
    // The pictures where they were before a run, and the target folders empty.
    const auto restore = [&](QString& error) {
        for (const QString& target : targetFolders)
            for (const QString& file : filesIn(target))
                QFile::remove(QDir(target).filePath(file));
        for (const QString& name : names) {
            const QString file = QDir(folder).filePath(name);
            if (!QFileInfo::exists(file) && !placePicture(m_context.photo, file, true)) {
                error = QStringLiteral("cannot place a picture at ") + file;
                return false;
            }
        }
        return true;
    };
    QString problem;
    if (!restore(problem))
        return record(unavailable(burstToSlowDisk, problem));
    WindowUnderTest window(m_context.program, folder, path(QStringLiteral("burst-state")));
    if (!window.ready())
        return record(unavailable(burstToSlowDisk, window.error()));
    MainWindow& mainWindow = window.mainWindow();
    FileList* list = fileList(&mainWindow);
    auto* commands = mainWindow.findChild<FilingCommands*>();
    if (!commands)
        return record(unavailable(burstToSlowDisk, QStringLiteral("the main window has no filing commands")));
    for (int k = 0; k < BurstKeys; ++k)
        mainWindow.state().targets.setSlot(k, targetFolders[k]);
    if (mainWindow.transferMode() != TransferMode::Move)
        return record(unavailable(burstToSlowDisk, QStringLiteral("the window does not start with Move chosen")));
    double lastRunSeconds = 0;
    const Run measured = [&](QString& error) -> std::optional<double> {
        if (!restore(error))
            return std::nullopt;
        list->reload();
        if (list->count() != names.size() || !list->setCurrentRow(0)) {
            error = QStringLiteral("the file list does not show the %1 pictures").arg(names.size());
            return std::nullopt;
        }
        list->setFocus();
        // The history opened, the first picture shown and its neighbour decoded ahead, as while the user looks.
        if (!waitFor(mainWindow, [commands] { return commands->historyOpened(); })) {
            error = QStringLiteral("the undo history was not opened");
            return std::nullopt;
        }
        const int boxes = messageCount();
        QStringList shown(BurstKeys);
        int pressed = 0;
        bool stepped = true;
        setWriteDelayForTest(BurstWriteDelayMicroseconds);
        const auto noDelay = qScopeGuard([] { setWriteDelayForTest(0); });
        StallClock clock;
        const auto input = [&] {
            const double now = clock.elapsedMs();
            if (pressed < BurstKeys && now >= pressed * BurstKeyInterval) {
                // What the user sees as the key goes down: the picture the preview shows.
                shown[pressed] = mainWindow.state().sourcePath;
                pressKey(list, keys[pressed], QString(QLatin1Char(keyText[pressed])));
                ++pressed;
                stepped = false;
            } else if (!stepped && pressed < BurstKeys && now >= (pressed - 0.5) * BurstKeyInterval) {
                pressKey(list, Qt::Key_Down);
                stepped = true;
            }
        };
        const bool ended =
            clock.runUntil([&] { return pressed == BurstKeys && commands->unfinished() == 0; }, 120000, input);
        setWriteDelayForTest(0);
        lastRunSeconds = clock.elapsedMs() / 1000;
        if (messageCount() != boxes) {
            error = QStringLiteral("a message box was raised: ") + lastMessage();
            return std::nullopt;
        }
        if (!ended) {
            error = QStringLiteral("the Moves did not end: ") + mainWindow.lastAction();
            return std::nullopt;
        }
        // Each target holds exactly the picture shown at its key, and it left the pictures' folder.
        for (int k = 0; k < BurstKeys; ++k) {
            const QFileInfo seen(shown[k]);
            const QStringList filed = filesIn(targetFolders[k]);
            if (seen.path() != folder || filed != QStringList{seen.fileName()} || seen.exists()) {
                error = QStringLiteral("key %1 was pressed while %2 was shown, and its target holds %3")
                            .arg(QLatin1Char(keyText[k]))
                            .arg(shown[k], filed.isEmpty() ? QStringLiteral("nothing") : filed.join(u", "));
                return std::nullopt;
            }
        }
        return clock.worstMs();
    };
    const Run limit = [](QString&) -> std::optional<double> { return 50.0; };
    // Each run takes the 20 slowed Moves' time, some ten seconds: a few pairs tell the worst stall well enough.
    const Figures figures = runPairs(burstToSlowDisk, measured, limit, 5, 1);
    if (figures.available)
        std::printf("note: %s: the %d Moves of the last run ended %.1f s after the first key (%.2f s a Move)\n",
                    qPrintable(burstToSlowDisk.key), BurstKeys, lastRunSeconds, lastRunSeconds / BurstKeys);
    record(figures);
}

// Target key 1 pressed `keys` times, one every `intervalMs`, in the full-screen view of a folder of such pictures
// (each a file of its own), each a Move into a folder on the same file system. A key counts when the picture that
// follows was painted in the view before the next key was due; the figure is the share of keys that did. Before
// each run the pictures are put back, the first is shown and the pictures after it are decoded ahead, as while the
// user looks at the first one.
void SortingBench::paceScenario(const Scenario& s, const QString& picture, const QString& extension, int keys,
                                int intervalMs) {
    const QString folder = path(s.key);
    const QString target = path(s.key + QStringLiteral("-target"));
    if (!QDir().mkpath(folder) || !QDir().mkpath(target))
        return record(unavailable(s, QStringLiteral("cannot create ") + folder));
    QStringList names;
    for (int i = 1; i <= keys + 12; ++i) {
        names << QStringLiteral("IMG_%1.").arg(i, 4, 10, QLatin1Char('0')) + extension;
        // Copies: a Move renames a file, which changes its status-change time, and hard links share it.
        if (!placePicture(picture, QDir(folder).filePath(names.last()), true))
            return record(unavailable(s, QStringLiteral("cannot place the pictures in ") + folder));
    }
    WindowUnderTest window(m_context.program, folder, path(s.key + QStringLiteral("-state")));
    if (!window.ready())
        return record(unavailable(s, window.error()));
    MainWindow& mainWindow = window.mainWindow();
    FileList* list = fileList(&mainWindow);
    auto* sortingView = widget<SortingView>(&mainWindow, "sortingView");
    auto* fullScreenAction = mainWindow.findChild<QAction*>(QStringLiteral("sortFullScreenAction"));
    auto* commands = mainWindow.findChild<FilingCommands*>();
    if (!sortingView || !fullScreenAction || !commands)
        return record(unavailable(s, QStringLiteral("the main window has no full-screen view or no filing commands")));
    mainWindow.state().targets.setSlot(0, target);
    if (mainWindow.transferMode() != TransferMode::Move)
        return record(unavailable(s, QStringLiteral("the window does not start with Move chosen")));
    if (!list->setCurrentRow(0))
        return record(unavailable(s, QStringLiteral("the file list shows no pictures")));
    fullScreenAction->trigger();
    const QSize screen = mainWindow.screen() ? mainWindow.screen()->geometry().size() : QSize();
    if (!waitFor(mainWindow, [&] { return mainWindow.isSortingFullScreen() && mainWindow.size() == FullScreen; }) ||
        screen != FullScreen)
        return record(unavailable(s, QStringLiteral("the full-screen view is not 1920 x 1080 (run it offscreen, as "
                                                    "./run bench does)")));
    const PaintProbe probe(sortingView);
    int lastShown = 0;
    QStringList lastTimes;
    const Run measured = [&](QString& error) -> std::optional<double> {
        for (const QString& name : filesIn(target))
            if (!QFile::rename(QDir(target).filePath(name), QDir(folder).filePath(name))) {
                error = QStringLiteral("cannot put ") + name + QStringLiteral(" back");
                return std::nullopt;
            }
        list->reload();
        if (list->count() != names.size() || !list->setCurrentRow(0)) {
            error = QStringLiteral("the file list does not show the %1 pictures").arg(names.size());
            return std::nullopt;
        }
        sortingView->setFocus();
        const QSize shown = shownSize(PhotoSize, mainWindow.previewSize());
        if (!waitFor(mainWindow, [&] { return shownPictureSize(sortingView) == shown && commands->historyOpened(); })) {
            error = QStringLiteral("the full-screen view did not show the first picture at its size");
            return std::nullopt;
        }
        settle(mainWindow);
        if (mainWindow.focusWidget() != sortingView) {
            error = QStringLiteral("the full-screen view does not have the focus");
            return std::nullopt;
        }
        const int boxes = messageCount();
        std::vector<bool> inTime(size_t(keys), false);
        // When each key's next picture was painted, in milliseconds after the key (-1: not before the next key).
        std::vector<qint64> appeared(size_t(keys), -1);
        int pressed = 0;
        QElapsedTimer clock;
        clock.start();
        QDeadlineTimer deadline(keys * intervalMs + 60000);
        while ((pressed < keys || clock.elapsed() < qint64(keys) * intervalMs || commands->unfinished() > 0) &&
               !deadline.hasExpired()) {
            const qint64 now = clock.elapsed();
            // The key pressed last: its next picture counts when painted before the next key is due.
            if (pressed > 0 && appeared[size_t(pressed - 1)] < 0 &&
                mainWindow.state().sourcePath == QDir(folder).filePath(names[pressed]) &&
                !sortingView->picture().isNull() && probe.paintedPictureKey() == sortingView->picture().cacheKey()) {
                appeared[size_t(pressed - 1)] = now - qint64(pressed - 1) * intervalMs;
                inTime[size_t(pressed - 1)] = now < qint64(pressed) * intervalMs;
            }
            if (pressed < keys && now >= qint64(pressed) * intervalMs) {
                pressKey(sortingView, Qt::Key_1, QStringLiteral("1"));
                ++pressed;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        settle(mainWindow);
        if (messageCount() != boxes) {
            error = QStringLiteral("a message box was raised: ") + lastMessage();
            return std::nullopt;
        }
        const QStringList filed = filesIn(target);
        if (filed != names.mid(0, keys)) {
            error = QStringLiteral("the target holds %1 pictures, not the %2 shown: ").arg(filed.size()).arg(keys) +
                    mainWindow.lastAction();
            return std::nullopt;
        }
        lastShown = int(std::count(inTime.begin(), inTime.end(), true));
        lastTimes.clear();
        for (qint64 t : appeared)
            lastTimes << (t < 0 ? QStringLiteral("-") : QString::number(t));
        return double(lastShown) / keys;
    };
    // The share is its own figure: against 1, every key's picture in time.
    const Run all = [](QString&) -> std::optional<double> { return 1.0; };
    const Figures figures = runPairs(s, measured, all, 5, 1);
    if (figures.available)
        std::printf("note: %s: %d decoder helpers; in the last run %d of %d keys had their next picture on the "
                    "screen in time; ms from each key to its next picture: %s\n",
                    qPrintable(s.key), decoderHelperCount(), lastShown, keys, qPrintable(lastTimes.join(u' ')));
    record(figures);
    fullScreenAction->trigger();
    settle(mainWindow);
}

// The 24-megapixel JPEG decoded at 1/8 (the size that decode gives, 750 x 500) through a decoder helper, as every
// preview is, against the same decode in this process.
void SortingBench::helperOverheadScenario() {
    if (!wanted(decoderHelperOverhead))
        return;
    if (!decoderHelperInstalled())
        return record(unavailable(decoderHelperOverhead, QStringLiteral("the decoder helper is not built")));
    const QString photo = m_context.photo;
    const QSize eighth(PhotoSize.width() / 8, PhotoSize.height() / 8);
    const auto run = [photo, eighth](bool helper) {
        return [=](QString& error) -> std::optional<double> {
            const Stopwatch clock;
            const PictureLoad load = helper ? loadPictureInHelper(photo, eighth, PictureFit::KeepProportions)
                                            : loadPicture(photo, eighth, PictureFit::KeepProportions);
            const double ms = clock.ms();
            if (!load.ok() || load.image.size() != eighth) {
                error = QStringLiteral("the photo did not decode at 750 x 500");
                return std::nullopt;
            }
            return ms;
        };
    };
    record(m_context.pairs(decoderHelperOverhead, run(true), run(false)));
}

void SortingBench::run() {
    helperOverheadScenario();
    keyScenarios();
    journalScenario();
    stallScenario();
    undoStallScenario();
    burstScenario();
    captureScenario();
    QString error;
    if (wanted(previewHeicCold)) {
        if (heic(error).isEmpty())
            record(unavailable(previewHeicCold, error));
        else
            coldScenario(previewHeicCold, m_heic, QStringLiteral("HEIC"), decodeHeifAt, QStringLiteral("libheif"));
    }
    if (wanted(previewRawCold)) {
        if (dng(error).isEmpty())
            record(unavailable(previewRawCold, error));
        else
            coldScenario(previewRawCold, m_dng, QStringLiteral("DNG"), decodeRawAt, QStringLiteral("LibRaw"));
    }
    if (wanted(burstHeic)) {
        if (heic(error).isEmpty())
            record(unavailable(burstHeic, error));
        else
            paceScenario(burstHeic, m_heic, QStringLiteral("HEIC"), 20, 300);
    }
    if (wanted(burstJpeg100))
        paceScenario(burstJpeg100, m_context.photo, QStringLiteral("JPG"), 100, 100);
}
} // namespace

void runSortingScenarios(const SortingBenchContext& context) {
    SortingBench(context).run();
}

OffscreenScreenSize::OffscreenScreenSize(QSize size) : m_platform(qgetenv("QT_QPA_PLATFORM")) {
    if (m_platform != "offscreen")
        return;
    m_configFile = QDir::temp().filePath(
        QStringLiteral("pictosort_bench_screens_%1.json").arg(QCoreApplication::applicationPid()));
    QFile file(m_configFile);
    const QByteArray config = QStringLiteral(R"({"screens":[{"name":"bench","x":0,"y":0,"width":%1,"height":%2,)"
                                             R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})")
                                  .arg(size.width())
                                  .arg(size.height())
                                  .toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(config) != config.size() || !file.flush()) {
        m_configFile.clear();
        return;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(m_configFile));
}

void OffscreenScreenSize::restoreEnvironment() {
    if (m_configFile.isEmpty())
        return;
    qputenv("QT_QPA_PLATFORM", m_platform);
    QFile::remove(m_configFile);
    m_configFile.clear();
}

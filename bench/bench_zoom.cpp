#include "bench_zoom.h"

#include "bench_baselines.h"
#include "bench_inputs.h"
#include "bench_processes.h"
#include "bench_window.h"

#include "filing/preview_cache.h"
#include "main_window/file_list.h"
#include "main_window/main_window.h"
#include "main_window/sorting_view.h"
#include "registry/program_state.h"
#include "support/widgets.h"

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcessEnvironment>
#include <QScreen>
#include <cstdio>
#include <optional>

namespace {
const Scenario zoom100Cold = scenarioNamed("zoom_100_cold");
const Scenario zoomNext = scenarioNamed("zoom_next");
const Scenario memoryZoom = scenarioNamed("memory_zoom");

const QSize PhotoSize(6000, 4000);
const QSize FullScreen(1920, 1080);
/// The pictures stepped through at 100 % for the memory, and a few more for the steps of zoom_next.
constexpr int MemorySteps = 50;
constexpr int Pictures = MemorySteps + 4;

/// Every decode the window has asked for has ended: the fitted pictures' and the parts at full resolution.
void settleAll(MainWindow& mainWindow) {
    QCoreApplication::processEvents();
    for (PreviewCache* cache : mainWindow.findChildren<PreviewCache*>())
        cache->waitForIdle();
    QCoreApplication::processEvents();
}

bool waitFor(MainWindow& mainWindow, const std::function<bool()>& done) {
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        settleAll(mainWindow);
    }
    return done();
}

/// Lets the window work, without waiting for its decodes, until `done`; false after ten seconds.
bool spinUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    return done();
}

class ZoomBench {
public:
    explicit ZoomBench(const SortingBenchContext& context) : m_context(context) {}
    void run();

private:
    bool wanted(const Scenario& s) const { return m_context.wanted(s); }
    void record(const Figures& f) const { m_context.record(f); }
    /// The folder of 10,000 files whose entries from m_first on are the photo, or empty with `error` set.
    QString folder(QString& error);
    void inWindow();
    void memory();

    SortingBenchContext m_context;
    QString m_folder;
    int m_first = -1;
    QString m_firstName;
};

QString ZoomBench::folder(QString& error) {
    if (!m_folder.isEmpty())
        return m_folder;
    const QString folder = QDir(m_context.root).filePath(QStringLiteral("zoom-10k"));
    if (!QDir().mkpath(folder) || !makeFolder(folder, 10000, 10, error))
        return QString();
    WindowUnderTest window(m_context.program, folder);
    if (!window.ready()) {
        error = window.error();
        return QString();
    }
    FileList* list = fileList(&window.mainWindow());
    m_first = list->count() / 2;
    QStringList names;
    for (int i = m_first; i < m_first + Pictures; ++i)
        names << list->fileName(i);
    // Links to one photo: every entry is a picture of its own name, as the cache tells them by name.
    for (const QString& name : names) {
        if (!placePicture(m_context.photo, QDir(folder).filePath(name), false)) {
            error = QStringLiteral("cannot place a picture at ") + QDir(folder).filePath(name);
            return QString();
        }
    }
    list->reload();
    for (int i = 0; i < names.size(); ++i) {
        if (list->fileName(m_first + i) != names[i]) {
            error = QStringLiteral("the file list's order changed on a re-read");
            return QString();
        }
    }
    m_firstName = names.first();
    m_folder = folder;
    return folder;
}

// In the full-screen view at 1920 x 1080: View › Actual Size on a 24-megapixel JPEG until its 100 % view is
// painted (zoom_100_cold), and Right at 100 % until the next picture's 100 % view is painted (zoom_next), both
// against libjpeg-turbo's full decode of the photo.
void ZoomBench::inWindow() {
    if (!wanted(zoom100Cold) && !wanted(zoomNext))
        return;
    QString error;
    const QString pictures = folder(error);
    const auto fail = [this](const QString& why) {
        for (const Scenario* s : {&zoom100Cold, &zoomNext})
            if (wanted(*s))
                record(unavailable(*s, why));
    };
    if (pictures.isEmpty())
        return fail(error);
    WindowUnderTest window(m_context.program, pictures);
    if (!window.ready())
        return fail(window.error());
    MainWindow& mainWindow = window.mainWindow();
    FileList* list = fileList(&mainWindow);
    auto* sortingView = widget<SortingView>(&mainWindow, "sortingView");
    auto* fullScreenAction = mainWindow.findChild<QAction*>(QStringLiteral("sortFullScreenAction"));
    auto* actualSize = mainWindow.findChild<QAction*>(QStringLiteral("actualSizeAction"));
    if (!sortingView || !fullScreenAction || !actualSize)
        return fail(QStringLiteral("the main window has no full-screen view or no Actual Size"));
    if (!list->setCurrentRow(m_first))
        return fail(QStringLiteral("the file list does not select entry %1").arg(m_first));
    fullScreenAction->trigger();
    const bool entered = waitFor(mainWindow, [&] {
        return mainWindow.isSortingFullScreen() && !sortingView->picture().isNull() && mainWindow.size() == FullScreen;
    });
    const QSize screen = mainWindow.screen() ? mainWindow.screen()->geometry().size() : QSize();
    if (!entered || screen != FullScreen)
        return fail(QStringLiteral("the full-screen view did not come up at 1920 x 1080 (run it offscreen)"));
    sortingView->setFocus();
    const PaintProbe probe(sortingView);
    // Stops the clock once the part at full resolution is painted.
    const auto painted = [&]() -> bool {
        if (!spinUntil([&] { return mainWindow.hasFullPicture(); }))
            return false;
        const int before = probe.paints();
        return finishPainting(sortingView, [&] { return probe.paints() > before; });
    };
    const QString photo = m_context.photo;
    const Run fullDecode = [photo](QString& failure) -> std::optional<double> {
        const Stopwatch clock;
        const QImage image = decodeJpegCovering(photo, PhotoSize);
        const double ms = clock.ms();
        if (image.size() != PhotoSize) {
            failure = QStringLiteral("libjpeg-turbo could not decode ") + photo;
            return std::nullopt;
        }
        return ms;
    };
    std::printf("note: zoom: the full-screen view shows %d x %d device pixels at 100 %%\n",
                mainWindow.previewSize().width(), mainWindow.previewSize().height());

    if (wanted(zoom100Cold)) {
        // Each run on another of the pictures, fitted and settled first; fitted again drops every part.
        int next = 0;
        const Run zoomIn = [&](QString& failure) -> std::optional<double> {
            mainWindow.setZoom(PictureZoom{});
            list->setCurrentRow(m_first + (next++ % 8));
            if (!waitFor(mainWindow, [&] { return !sortingView->picture().isNull(); })) {
                failure = QStringLiteral("the fitted picture did not come");
                return std::nullopt;
            }
            settleAll(mainWindow);
            const Stopwatch clock;
            actualSize->trigger();
            if (!painted()) {
                failure = QStringLiteral("the picture at 100 % did not come");
                return std::nullopt;
            }
            return clock.ms();
        };
        record(m_context.pairs(zoom100Cold, zoomIn, fullDecode));
    }
    if (wanted(zoomNext)) {
        mainWindow.setZoom(PictureZoom{});
        list->setCurrentRow(m_first);
        waitFor(mainWindow, [&] { return !sortingView->picture().isNull(); });
        mainWindow.setZoom(PictureZoom{1, {0.5, 0.5}});
        const Run step = [&](QString& failure) -> std::optional<double> {
            // Back to the first picture at 100 %, as a user looks at it before the key.
            if (list->currentRow() != m_first)
                list->setCurrentRow(m_first);
            // Its part with the margin (after the view's own), and then the next one's decoded ahead.
            if (!waitFor(mainWindow,
                         [&] { return mainWindow.fullPictureRegion().width() > mainWindow.previewSize().width(); })) {
                failure = QStringLiteral("the picture at 100 % did not come");
                return std::nullopt;
            }
            settleAll(mainWindow);
            settleAll(mainWindow);
            const QString nextPath = QDir(pictures).filePath(list->fileName(m_first + 1));
            const Stopwatch clock;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
            QCoreApplication::sendEvent(sortingView, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
            QCoreApplication::sendEvent(sortingView, &release);
            if (window.state().sourcePath != nextPath || !painted()) {
                failure = QStringLiteral("Right did not show the next picture at 100 %");
                return std::nullopt;
            }
            return clock.ms();
        };
        record(m_context.pairs(zoomNext, step, fullDecode));
    }
    mainWindow.setZoom(PictureZoom{});
    fullScreenAction->trigger();
    settleAll(mainWindow);
}

// The real program started in the folder on the first photo, in the full-screen view of a 1920 x 1080 screen at
// 100 %, stepping through 50 pictures (PICTOSORT_ZOOM_STEPS, app/main.cpp), against the empty window program
// started there: the difference of their peak memory.
void ZoomBench::memory() {
    if (!wanted(memoryZoom))
        return;
    QString error;
    const QString pictures = folder(error);
    if (pictures.isEmpty())
        return record(unavailable(memoryZoom, error));
    const QString config = QDir(m_context.root).filePath(QStringLiteral("zoom-screen.json"));
    QFile file(config);
    const QByteArray screen = R"({"screens":[{"name":"bench","x":0,"y":0,"width":1920,"height":1080,)"
                              R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})";
    if (!file.open(QIODevice::WriteOnly) || file.write(screen) != screen.size() || !file.flush())
        return record(unavailable(memoryZoom, QStringLiteral("cannot write ") + config));
    file.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("PICTOSORT_TEST"));
    environment.insert(QStringLiteral("PICTOSORT_EXIT_AFTER_FIRST_PAINT"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    QProcessEnvironment stepping = environment;
    stepping.insert(QStringLiteral("PICTOSORT_SELECT_AT_START"), m_firstName);
    stepping.insert(QStringLiteral("PICTOSORT_ZOOM_STEPS"), QString::number(MemorySteps));
    const QString log = QDir(m_context.root).filePath(QStringLiteral("zoom-programs.log"));
    const QString pictosort = QDir(m_context.program).filePath(QStringLiteral("pictosort"));
    const auto peakOf = [=](const QString& program, const QProcessEnvironment& env) -> Run {
        return [=](QString& failure) -> std::optional<double> {
            const std::optional<ProcessRun> run = runProgram(program, {}, pictures, env, log, failure);
            if (!run)
                return std::nullopt;
            return run->peakMb;
        };
    };
    record(m_context.pairs(memoryZoom, peakOf(pictosort, stepping),
                           peakOf(QStringLiteral(EMPTY_WINDOW_EXE), environment)));
}

void ZoomBench::run() {
    inWindow();
    memory();
}
} // namespace

void runZoomScenarios(const SortingBenchContext& context) {
    ZoomBench(context).run();
}

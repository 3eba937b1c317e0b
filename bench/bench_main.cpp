// pictosort_bench: times what the user waits for against the least work that could do the same, in the same
// run, in interleaved pairs (see bench/README.md). Run it through `./run bench`.
//
//   pictosort_bench [--pairs N] [--warmups N] [--only KEY,KEY...] [--keep]

#include "bench_baselines.h"
#include "bench_dates.h"
#include "bench_display.h"
#include "bench_harness.h"
#include "bench_inputs.h"
#include "bench_processes.h"
#include "bench_sorting.h"
#include "bench_subfolders.h"
#include "bench_window.h"
#include "bench_zoom.h"

#include "filesystem/folder_listing.h"
#include "main_window/file_list.h"
#include "main_window/main_window.h"
#include "main_window/picture_view.h"
#include "registry/program_state.h"
#include "support/widgets.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListView>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <map>
#include <memory>

namespace {
const Scenario moveNext10k = scenarioNamed("move_next_10k");
const Scenario moveNext100k = scenarioNamed("move_next_100k");
const Scenario previewCold = scenarioNamed("preview_cold");
// How far apart the pictures a cold preview clicks are: further than the decode-ahead reaches from the last one
// (two behind, and ahead twice as many as the decoder helpers and two: at most 18).
constexpr int ColdApart = 40;
const Scenario list10k = scenarioNamed("list_10k");
const Scenario list100k = scenarioNamed("list_100k");
// Start-up against the least window that draws text, to its first paint offscreen and to its first frame on an X
// server; with a picture, until the picture is shown, against that window plus one 1/8 decode of the picture.
const Scenario startup = scenarioNamed("startup");
const Scenario startupOnScreen = scenarioNamed("startup_on_screen");
const Scenario startupPicture = scenarioNamed("startup_picture");
// Start-up in German (the program's translation and Qt's loaded) against the same start in English.
const Scenario startupGerman = scenarioNamed("startup_german");
const Scenario startupPictureOnScreen = scenarioNamed("startup_picture_on_screen");
// For reference only: start-up against a window that draws nothing, which never loads the font database.
const Scenario startupEmpty = scenarioNamed("startup_vs_empty_window");
const Scenario memory100k = scenarioNamed("memory_100k");
// Start-up to the first frame while another instance is in the middle of a 200 MB Move (through the same undo
// history, so with a step under way), against the same start while that instance is idle.
const Scenario secondInstanceWait = scenarioNamed("second_instance_wait");
constexpr qint64 LargePictureBytes = 200 * 1024 * 1024;
// A sleep after each 256 KB block the other instance writes: its copy of 200 MB takes about a second (some
// 200 MB/s, a fast card reader), far longer than the start it runs beside.
constexpr int OtherCopyDelayMicroseconds = 1000;

struct Options {
    int pairs = 25;
    int warmups = 2;
    QStringList only;
    bool keep = false;
};

// Everything the scenarios work on, made once in a temporary folder.
struct Inputs {
    QTemporaryDir root;
    QString photo;      // the 24-megapixel picture every preview shows
    QString program;    // a copy of pictosort with a targets file of 25 targets beside it
    QString target;     // the first target's folder, on the same file system as the pictures
    QString folder10k;  // 10,000 files
    QString folder100k; // 100,000 files
};

class Bench {
public:
    explicit Bench(const Options& options) : m_options(options) {}
    int run();

private:
    bool wanted(const Scenario& s) const { return m_options.only.isEmpty() || m_options.only.contains(s.key); }
    void record(const Figures& figures);
    Figures pairs(const Scenario& s, const Run& measured, const Run& baseline) {
        return runPairs(s, measured, baseline, m_options.pairs, m_options.warmups);
    }
    bool makeInputs(QString& error);
    void runFolder(const QString& folder, const Scenario& list, const Scenario& move, const Scenario* cold);
    Figures listScenario(WindowUnderTest& window, const Scenario& s);
    Figures moveScenario(WindowUnderTest& window, const Scenario& s, int index);
    Figures coldScenario(WindowUnderTest& window, const Scenario& s, const QList<int>& positions);
    void runProcesses();
    Figures secondInstanceScenario(const Run& start, const QProcessEnvironment& environment);

    Options m_options;
    std::unique_ptr<Inputs> m_inputs;
    std::map<QString, Figures> m_results;
    QString m_memoryPicture; // the name of a picture in the 100,000-file folder, for the memory scenario
};

void Bench::record(const Figures& figures) {
    printFigures(figures);
    m_results[figures.scenario.key] = figures;
}

bool Bench::makeInputs(QString& error) {
    m_inputs = std::make_unique<Inputs>();
    Inputs& in = *m_inputs;
    if (!in.root.isValid()) {
        error = QStringLiteral("cannot create a temporary folder");
        return false;
    }
    in.root.setAutoRemove(!m_options.keep);
    // Before any window or program starts: the settings, the undo journal and the trash of every one of them
    // are the benchmark's own, in its folder.
    keepToOwnFolders(in.root.path());
    const QDir root(in.root.path());
    in.photo = root.filePath(QStringLiteral("photo.jpg"));
    in.program = root.filePath(QStringLiteral("program"));
    in.target = root.filePath(QStringLiteral("target"));
    in.folder10k = root.filePath(QStringLiteral("pictures-10k"));
    in.folder100k = root.filePath(QStringLiteral("pictures-100k"));
    for (const QString& folder : {in.program, in.target, in.folder10k, in.folder100k}) {
        if (!root.mkpath(folder)) {
            error = QStringLiteral("cannot create ") + folder;
            return false;
        }
    }
    Stopwatch clock;
    if (!makePhoto(in.photo, QSize(6000, 4000), 90, error))
        return false;
    const bool need10k = wanted(list10k) || wanted(moveNext10k) || wanted(previewCold);
    const bool need100k = wanted(list100k) || wanted(moveNext100k) || wanted(memory100k);
    if ((need10k && !makeFolder(in.folder10k, 10000, 10, error)) ||
        (need100k && !makeFolder(in.folder100k, 100000, 100, error)))
        return false;
    const QString exe = QDir(in.program).filePath(QStringLiteral("pictosort"));
    if (!QFile::copy(QStringLiteral(PICTOSORT_EXE), exe) ||
        !QFile::setPermissions(exe, QFile::permissions(QStringLiteral(PICTOSORT_EXE))) ||
        !writeTargets(in.program, in.target, root.filePath(QStringLiteral("targets")))) {
        error = QStringLiteral("cannot set up the program folder ") + in.program;
        return false;
    }
    std::printf("inputs: a 6000 x 4000 JPEG of %.1f MB (quality 90), folders of 10,000 and 100,000 files, made in "
                "%.1f s under %s\n\n",
                double(QFileInfo(in.photo).size()) / (1 << 20), clock.ms() / 1000, qPrintable(in.root.path()));
    return true;
}

// The file list re-read from disk until the list shows it, against readdir with the same filter and sort.
Figures Bench::listScenario(WindowUnderTest& window, const Scenario& s) {
    MainWindow& mainWindow = window.mainWindow();
    FileList* list = fileList(&mainWindow);
    const QString folder = list->path();
    const QString pattern = list->pattern();
    const QStringList expected = listFolderBaseline(folder, pattern);
    list->reload();
    settle(mainWindow);
    if (list->count() != expected.size())
        std::printf("note: %s: the file list shows %d entries where readdir with the same pattern finds %lld\n",
                    qPrintable(s.key), list->count(), qsizetype(expected.size()));
    PaintProbe probe(list->viewport());
    const int entries = list->count();
    const Run measured = [&](QString& error) -> std::optional<double> {
        settle(mainWindow);
        const int paints = probe.paints();
        const Stopwatch clock;
        list->reload();
        list->viewport()->update();
        const bool shown = finishPainting(list->viewport(), [&] { return probe.paints() > paints; });
        const double ms = clock.ms();
        if (!shown) {
            error = QStringLiteral("the file list was not repainted");
            return std::nullopt;
        }
        if (list->count() != entries) {
            error = QStringLiteral("the file list changed while nothing on disk did");
            return std::nullopt;
        }
        return ms;
    };
    const Run baseline = [&](QString& error) -> std::optional<double> {
        const Stopwatch clock;
        const QStringList names = listFolderBaseline(folder, pattern);
        const double ms = clock.ms();
        if (names.isEmpty()) {
            error = QStringLiteral("readdir found nothing");
            return std::nullopt;
        }
        return ms;
    };
    return pairs(s, measured, baseline);
}

// Move, from the double-click on a target until the next picture is painted in the preview, against libjpeg's 1/8
// decode of that picture. The user has been looking at the picture at `index` before the double-click, so whatever the
// program prepares in the background while a picture is shown has had the time to finish.
Figures Bench::moveScenario(WindowUnderTest& window, const Scenario& s, int index) {
    MainWindow& mainWindow = window.mainWindow();
    FileList* list = fileList(&mainWindow);
    const QDir folder(list->path());
    const QDir target(m_inputs->target);
    const QString moved = list->fileName(index);
    const QString next = list->fileName(index + 1);
    PaintProbe probe(preview(&mainWindow));
    const Run measured = [&](QString& error) -> std::optional<double> {
        list->reload();
        if (list->fileName(index) != moved || !list->setCurrentRow(index)) {
            error = QStringLiteral("the file list does not show ") + moved + QStringLiteral(" where it was");
            return std::nullopt;
        }
        window.state().targets.select(0);
        settle(mainWindow);
        if (QFileInfo(window.state().sourcePath).fileName() != moved) {
            error = QStringLiteral("selecting a file does not make it the source of the transfer");
            return std::nullopt;
        }
        const int boxes = messageCount();
        const qint64 before = preview(&mainWindow)->picture().cacheKey();
        const Stopwatch clock;
        emit targetList(&mainWindow)->doubleClicked(targetList(&mainWindow)->model()->index(0, 0));
        const bool shown = finishPainting(preview(&mainWindow), [&] {
            const qint64 key = preview(&mainWindow)->picture().cacheKey();
            return key != before && probe.paintedPictureKey() == key;
        });
        const double ms = clock.ms();
        // Put the picture back for the next run, outside the measured part.
        const bool wasMoved = !folder.exists(moved) && QFile::rename(target.filePath(moved), folder.filePath(moved));
        if (messageCount() != boxes)
            error = QStringLiteral("a message box was raised: ") + lastMessage();
        else if (!wasMoved)
            error = QStringLiteral("the double-click did not move the file into the target folder");
        else if (!shown)
            error = QStringLiteral("the next picture was not shown");
        else if (QFileInfo(window.state().sourcePath).fileName() != next)
            error = QStringLiteral("the selection went to ") + window.state().sourcePath +
                    QStringLiteral(" instead of ") + next;
        if (!error.isEmpty())
            return std::nullopt;
        return ms;
    };
    const Run baseline = [&](QString& error) -> std::optional<double> {
        const Stopwatch clock;
        const QSize size = decodeJpegEighth(folder.filePath(next));
        const double ms = clock.ms();
        if (size.isEmpty()) {
            error = QStringLiteral("libjpeg could not decode ") + next;
            return std::nullopt;
        }
        return ms;
    };
    return pairs(s, measured, baseline);
}

// A click on a picture far from the last one, so nothing prepared it: the file selected until it is painted,
// against libjpeg's 1/8 decode of the same file.
Figures Bench::coldScenario(WindowUnderTest& window, const Scenario& s, const QList<int>& positions) {
    MainWindow& mainWindow = window.mainWindow();
    FileList* list = fileList(&mainWindow);
    const QDir folder(list->path());
    PaintProbe probe(preview(&mainWindow));
    int turn = 0;
    QString clicked;
    const Run measured = [&](QString& error) -> std::optional<double> {
        const int index = positions[turn++ % positions.size()];
        clicked = list->fileName(index);
        settle(mainWindow);
        const int boxes = messageCount();
        const qint64 before = preview(&mainWindow)->picture().cacheKey();
        const Stopwatch clock;
        const bool selected = list->setCurrentRow(index);
        const bool shown = finishPainting(preview(&mainWindow), [&] {
            const qint64 key = preview(&mainWindow)->picture().cacheKey();
            return key != before && probe.paintedPictureKey() == key;
        });
        const double ms = clock.ms();
        if (messageCount() != boxes)
            error = QStringLiteral("a message box was raised: ") + lastMessage();
        else if (!selected)
            error = QStringLiteral("the file list did not select entry %1").arg(index);
        else if (!shown)
            error = QStringLiteral("the clicked picture was not shown");
        else if (QFileInfo(window.state().sourcePath).fileName() != clicked)
            error = QStringLiteral("the source of the transfer is not the clicked file");
        if (!error.isEmpty())
            return std::nullopt;
        return ms;
    };
    const Run baseline = [&](QString& error) -> std::optional<double> {
        const Stopwatch clock;
        const QSize size = decodeJpegEighth(folder.filePath(clicked));
        const double ms = clock.ms();
        if (size.isEmpty()) {
            error = QStringLiteral("libjpeg could not decode ") + clicked;
            return std::nullopt;
        }
        return ms;
    };
    return pairs(s, measured, baseline);
}

// One folder's in-process scenarios, on one main window opened on it.
void Bench::runFolder(const QString& folder, const Scenario& list, const Scenario& move, const Scenario* cold) {
    const bool wantCold = cold && wanted(*cold);
    const bool wantMemory = folder == m_inputs->folder100k && wanted(memory100k);
    if (!wanted(list) && !wanted(move) && !wantCold && !wantMemory)
        return;
    WindowUnderTest window(m_inputs->program, folder);
    if (!window.ready()) {
        for (const Scenario* s : {&list, &move, cold})
            if (s && wanted(*s))
                record(unavailable(*s, window.error()));
        return;
    }
    FileList* files = fileList(&window.mainWindow());
    const int count = files->count();
    // The folder holds empty files; the entries the scenarios show become real pictures. The names stay,
    // so the list's order does not change. Those around the moved one are copies, each a file of its own.
    const int moveIndex = count / 2;
    QList<int> pictures;
    for (int i = moveIndex - 2; i <= moveIndex + 3; ++i)
        pictures << i;
    const int copies = int(pictures.size());
    QList<int> coldPositions;
    for (int k = 0; k < 16; ++k) {
        const int p = count / 4 + ColdApart * k;
        coldPositions << p;
        pictures << p - 1 << p << p + 1;
    }
    QStringList names;
    for (int i : pictures)
        names << files->fileName(i);
    for (int k = 0; k < names.size(); ++k) {
        if (!placePicture(m_inputs->photo, QDir(folder).filePath(names[k]), k < copies)) {
            for (const Scenario* s : {&list, &move, cold})
                if (s && wanted(*s))
                    record(unavailable(*s, QStringLiteral("cannot place the pictures in ") + folder));
            return;
        }
    }
    files->reload();
    settle(window.mainWindow());
    for (int k = 0; k < pictures.size(); ++k) {
        if (files->fileName(pictures[k]) != names[k]) {
            for (const Scenario* s : {&list, &move, cold})
                if (s && wanted(*s))
                    record(unavailable(*s, QStringLiteral("the file list's order changed on a re-read")));
            return;
        }
    }
    if (folder == m_inputs->folder100k)
        m_memoryPicture = files->fileName(moveIndex);

    if (wanted(list))
        record(listScenario(window, list));
    if (wantCold && count > coldPositions.last() + 1)
        record(coldScenario(window, *cold, coldPositions));
    if (wanted(move))
        record(moveScenario(window, move, moveIndex));
}

// Start-up and memory, each a separate process against a baseline window program, all ending themselves after
// their first frame (Pictosort started with a picture: after the frame that shows it).
void Bench::runProcesses() {
    const QDir root(m_inputs->root.path());
    const QString log = root.filePath(QStringLiteral("programs.log"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("PICTOSORT_TEST"));
    environment.remove(QStringLiteral("PICTOSORT_SELECT_AT_START"));
    environment.insert(QStringLiteral("PICTOSORT_EXIT_AFTER_FIRST_PAINT"), QStringLiteral("1"));
    // The settings and the undo journal are the benchmark's own (keepToOwnFolders()), so no run starts from the
    // user's last folder or window size, or opens the user's history.
    if (environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString pictosort = QDir(m_inputs->program).filePath(QStringLiteral("pictosort"));
    const QString empty = QStringLiteral(EMPTY_WINDOW_EXE);
    const QString text = QStringLiteral(TEXT_WINDOW_EXE);
    const QString folder = m_inputs->program;
    const QString photo = m_inputs->photo;

    const auto runOf = [&](const QString& program, const QStringList& arguments, const QString& workFolder,
                           const QProcessEnvironment& env, bool memory) -> Run {
        return [=](QString& error) -> std::optional<double> {
            const std::optional<ProcessRun> run = runProgram(program, arguments, workFolder, env, log, error);
            if (!run)
                return std::nullopt;
            return memory ? run->peakMb : run->ms;
        };
    };
    // The least a program can do to show the picture: the text window, then one 1/8 decode of the picture.
    const auto plusDecode = [photo](const Run& window) -> Run {
        return [=](QString& error) -> std::optional<double> {
            const std::optional<double> ms = window(error);
            if (!ms)
                return std::nullopt;
            const Stopwatch clock;
            const QSize size = decodeJpegEighth(photo);
            const double decode = clock.ms();
            if (size.isEmpty()) {
                error = QStringLiteral("libjpeg could not decode ") + photo;
                return std::nullopt;
            }
            return *ms + decode;
        };
    };
    const auto startupRows = [&](const Scenario& plain, const Scenario& picture, const QProcessEnvironment& env) {
        if (wanted(plain))
            record(pairs(plain, runOf(pictosort, {}, folder, env, false), runOf(text, {}, folder, env, false)));
        if (wanted(picture))
            record(pairs(picture, runOf(pictosort, {photo}, folder, env, false),
                         plusDecode(runOf(text, {}, folder, env, false))));
    };

    startupRows(startup, startupPicture, environment);
    if (wanted(startupGerman)) {
        // The language comes from the locale's variables, as a user's session sets them.
        QProcessEnvironment english = environment;
        QProcessEnvironment german = environment;
        for (QProcessEnvironment* env : {&english, &german})
            for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
                env->remove(QLatin1String(name));
        english.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        german.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
        german.insert(QStringLiteral("LANGUAGE"), QStringLiteral("de"));
        record(pairs(startupGerman, runOf(pictosort, {}, folder, german, false),
                     runOf(pictosort, {}, folder, english, false)));
    }
    if (wanted(startupOnScreen) || wanted(startupPictureOnScreen)) {
        VirtualDisplay display;
        QString error;
        if (display.start(root.filePath(QStringLiteral("xvfb.log")), error)) {
            QProcessEnvironment onScreen = environment;
            onScreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            onScreen.insert(QStringLiteral("DISPLAY"), display.name());
            onScreen.remove(QStringLiteral("WAYLAND_DISPLAY"));
            startupRows(startupOnScreen, startupPictureOnScreen, onScreen);
        } else {
            for (const Scenario* s : {&startupOnScreen, &startupPictureOnScreen})
                if (wanted(*s))
                    record(unavailable(*s, error));
        }
    }
    if (wanted(secondInstanceWait))
        record(secondInstanceScenario(runOf(pictosort, {}, folder, environment, false), environment));
    if (wanted(startupEmpty))
        record(pairs(startupEmpty, runOf(pictosort, {}, folder, environment, false),
                     runOf(empty, {}, folder, environment, false)));
    if (wanted(memory100k)) {
        if (m_memoryPicture.isEmpty()) {
            record(unavailable(memory100k, QStringLiteral("the file list does not list the 100,000-file folder")));
            return;
        }
        QProcessEnvironment withPreview = environment;
        withPreview.insert(QStringLiteral("PICTOSORT_SELECT_AT_START"), m_memoryPicture);
        record(pairs(memory100k, runOf(pictosort, {}, m_inputs->folder100k, withPreview, true),
                     runOf(empty, {}, m_inputs->folder100k, environment, true)));
    }
}

// The real program started, to its first frame, while another instance (pictosort_bench_filer, on the same undo
// history) is in the middle of a 200 MB Move to another file system; against the same start while that instance
// is idle, its history open. After each Move the other instance undoes it, outside the measured part.
Figures Bench::secondInstanceScenario(const Run& start, const QProcessEnvironment& environment) {
    const Scenario& s = secondInstanceWait;
    const std::unique_ptr<QTemporaryDir> other = otherFileSystem(m_inputs->root.path());
    if (!other)
        return unavailable(s, QStringLiteral("no second file system (/dev/shm) to move to"));
    const QString folder = QDir(m_inputs->root.path()).filePath(QStringLiteral("second-instance"));
    const QString picture = QDir(folder).filePath(QStringLiteral("IMG_9999.JPG"));
    const QString moved = QDir(other->path()).filePath(QStringLiteral("IMG_9999.JPG"));
    QString problem;
    if (!QDir().mkpath(folder) || !makeLargePicture(m_inputs->photo, picture, LargePictureBytes, problem))
        return unavailable(s, problem.isEmpty() ? QStringLiteral("cannot create ") + folder : problem);
    OtherInstance first;
    if (!first.start(environment, problem))
        return unavailable(s, problem);
    double copySeconds = 0;
    const Run whileCopying = [&](QString& error) -> std::optional<double> {
        const long long asked = monotonicNs();
        first.send({QStringLiteral("move"), picture, moved, QString::number(OtherCopyDelayMicroseconds)});
        const std::optional<QString> copying = first.answer(30000);
        if (copying != QStringLiteral("copying")) {
            error = QStringLiteral("the other instance did not start its copy: ") + copying.value_or(QString());
            return std::nullopt;
        }
        const std::optional<double> ms = start(error);
        const long long returned = monotonicNs();
        const std::optional<QString> done = first.answer(120000);
        if (!done || !done->startsWith(QStringLiteral("moved "))) {
            error = QStringLiteral("the other instance's Move failed: ") + done.value_or(QString());
            return std::nullopt;
        }
        const long long ended = done->mid(6).toLongLong();
        copySeconds = double(ended - asked) / 1e9;
        // The whole start, from the spawn until the program had ended, came while the other instance copied.
        if (ms && ended <= returned) {
            error = QStringLiteral("the other instance's copy ended before the program had started and ended");
            return std::nullopt;
        }
        first.send({QStringLiteral("undo")});
        const std::optional<QString> undone = first.answer(120000);
        if (undone != QStringLiteral("undone")) {
            error = QStringLiteral("the other instance could not undo its Move: ") + undone.value_or(QString());
            return std::nullopt;
        }
        return ms;
    };
    const Figures figures = pairs(s, whileCopying, start);
    if (figures.available)
        std::printf("note: %s: the other instance's 200 MB Move took %.1f s in the last run\n", qPrintable(s.key),
                    copySeconds);
    return figures;
}

int Bench::run() {
    std::printf("Pictosort benchmark: Qt %s, %s, %d processors; %d pairs after %d warm-up pairs\n", qVersion(),
                qPrintable(libjpegVersion()), QThread::idealThreadCount(), m_options.pairs, m_options.warmups);
    QString error;
    if (!makeInputs(error)) {
        std::fprintf(stderr, "pictosort_bench: %s\n", qPrintable(error));
        return 1;
    }
    printTableHeader();
    runFolder(m_inputs->folder10k, list10k, moveNext10k, &previewCold);
    runFolder(m_inputs->folder100k, list100k, moveNext100k, nullptr);
    const SortingBenchContext context{m_inputs->root.path(),
                                      m_inputs->photo,
                                      m_inputs->program,
                                      m_inputs->target,
                                      [this](const Scenario& s) { return wanted(s); },
                                      [this](const Scenario& s, const Run& a, const Run& b) { return pairs(s, a, b); },
                                      [this](const Figures& f) { record(f); }};
    runSortingScenarios(context);
    runZoomScenarios(context);
    runSubfolderScenarios(context);
    runDateScenarios(context);
    runProcesses();

    QJsonObject results;
    for (const auto& [key, figures] : m_results)
        results[key] = figures.toJson();
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("results.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(results).toJson()) < 0) {
        std::fprintf(stderr, "pictosort_bench: cannot write %s\n", qPrintable(path));
        return 1;
    }
    std::printf("\nfigures written to %s\n", qPrintable(path));
    if (m_options.keep)
        std::printf("inputs kept in %s\n", qPrintable(m_inputs->root.path()));
    return 0;
}

bool parseOptions(const QStringList& arguments, Options& options) {
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        bool ok = true;
        if (a == QLatin1String("--pairs") && i + 1 < arguments.size())
            options.pairs = arguments[++i].toInt(&ok);
        else if (a == QLatin1String("--warmups") && i + 1 < arguments.size())
            options.warmups = arguments[++i].toInt(&ok);
        else if (a == QLatin1String("--only") && i + 1 < arguments.size())
            options.only = arguments[++i].split(QLatin1Char(','), Qt::SkipEmptyParts);
        else if (a == QLatin1String("--keep"))
            options.keep = true;
        else
            ok = false;
        if (!ok || options.pairs < 1 || options.warmups < 0)
            return false;
    }
    // A mistyped key would run nothing, after making every input.
    const QStringList keys = scenarioKeys();
    for (const QString& key : options.only)
        if (!keys.contains(key))
            return false;
    return true;
}
} // namespace

int main(int argc, char* argv[]) {
    OffscreenScreenSize screen(QSize(1920, 1080));
    QApplication app(argc, argv);
    screen.restoreEnvironment();
    QApplication::setStyle(QStringLiteral("Fusion"));
    Options options;
    if (!parseOptions(QCoreApplication::arguments(), options)) {
        std::fprintf(stderr,
                     "usage: pictosort_bench [--pairs N] [--warmups N] [--only KEY,KEY...] [--keep]\n"
                     "keys: %s\n",
                     qPrintable(scenarioKeys().join(u' ')));
        return 2;
    }
    if (options.pairs < 25)
        std::printf("note: fewer than 25 pairs; the figures are for a quick look only\n");
    installMessageCounter();
    setNameCollation(benchCollation());
    return Bench(options).run();
}

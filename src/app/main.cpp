#include "app/first_frame.h"
#include "app/pictosort.h"
#include "app/translations.h"
#include "filesystem/paths.h"
#include "main_window/file_list.h"
#include "main_window/main_window.h"
#include "main_window/picture_view.h"
#include "main_window/targets_words.h"
#include "pictures/decoder_helper.h"
#include "platform/program.h"
#include "platform/program_style.h"
#include "registry/command_line.h"
#include "registry/program_state.h"
#include "registry/settings.h"
#include "registry/targets_location.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <cstdio>

namespace {
// Hooks for the benchmark (bench/), the only variables of its own that the program reads:
// PICTOSORT_EXIT_AFTER_FIRST_PAINT ends the program once the window's first frame is out, so a parent process
// can time the start-up and read the peak memory; when a picture is selected at start (from the command line,
// or with PICTOSORT_SELECT_AT_START=NAME, which first selects the file NAME of the starting folder as a click
// does), once the frame that shows it in the preview is out. With it, PICTOSORT_FIRST_FRAME_FD names a
// descriptor to write the time of that frame to (app/first_frame.h).
// PICTOSORT_ZOOM_STEPS=N, with those two, instead opens the full-screen view on the picture, shows it at 100 %,
// and steps through the N entries after it, each once its part at full resolution is shown, then ends: the
// peak memory of sorting at 100 %.
void stepAtActualSize(MainWindow& window, int steps) {
    if (QAction* fullScreen = window.findChild<QAction*>(QStringLiteral("sortFullScreenAction")))
        fullScreen->trigger();
    auto* timer = new QTimer(&window);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, &window, [&window, timer, steps]() mutable {
        auto* preview = window.findChild<PictureView*>(QStringLiteral("preview"));
        if (!preview || preview->picture().isNull())
            return;
        if (window.zoom().isFitted()) {
            window.setZoom(PictureZoom{1, {0.5, 0.5}});
            return;
        }
        if (!window.hasFullPicture())
            return;
        if (steps-- <= 0 || window.currentFileRow() + 1 >= window.fileCount()) {
            timer->stop();
            QCoreApplication::quit();
            return;
        }
        window.selectFile(window.currentFileRow() + 1);
    });
    timer->start();
}

void installBenchmarkHooks(MainWindow& window) {
    if (!qEnvironmentVariableIsSet("PICTOSORT_EXIT_AFTER_FIRST_PAINT"))
        return;
    const QString name = qEnvironmentVariable("PICTOSORT_SELECT_AT_START");
    for (int row = 0; !name.isEmpty() && row < window.fileCount(); ++row) {
        if (window.fileName(row) == name) {
            window.selectFile(row);
            break;
        }
    }
    bool stepping = false;
    const int steps = qEnvironmentVariableIntValue("PICTOSORT_ZOOM_STEPS", &stepping);
    if (stepping && window.currentFileRow() >= 0) {
        stepAtActualSize(window, steps);
        return;
    }
    auto* preview = window.findChild<PictureView*>(QStringLiteral("preview"));
    if (window.currentFileRow() >= 0 && preview)
        new EndAfterFirstFrame(preview,
                               [preview] { return !preview->picture().isNull() || !preview->problem().isEmpty(); });
    else
        new EndAfterFirstFrame(&window);
}
} // namespace

int main(int argc, char* argv[]) {
    catchTerminationSignals();
    // --help and --version answer without a display: read before the toolkit wants one.
    // Each argument by its bytes: QCoreApplication::arguments() turns a byte that is not UTF-8 into U+FFFD,
    // which names another file or none.
    const auto argumentsOf = [&argc, argv] {
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments << decodeName(argv[i]);
        return arguments;
    };
    {
        // The help's usage line names the program as it was called, which the parser asks the application for.
        const QCoreApplication early(argc, argv);
        const CommandLine line = parseCommandLine(argumentsOf(), currentFolder());
        if (line.action != CommandLine::Action::Start) {
            // Answered in the user's language, as the window would be; read again with the translation loaded,
            // which an ordinary start loads only once, with the window's application.
            useLanguage(QLocale::system());
            const CommandLine answered = parseCommandLine(argumentsOf(), currentFolder());
            std::fputs(qUtf8Printable(answered.output), stdout);
            return 0;
        }
    }
    // Without a display Qt would abort with a long plugin message; say it plainly instead.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fprintf(stderr, "pictosort: no display found (set DISPLAY or WAYLAND_DISPLAY to run it).\n");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pictosort"));
    // No display name: Qt would append it to every window's title bar on X11 and Wayland, and the dialogs'
    // captions ("Add Target", "Browser", "Help") would read "Add Target — Pictosort".
    QApplication::setApplicationVersion(QStringLiteral(PICTOSORT_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("pictosort"));
    useProgramStyle();
    useLanguage(QLocale::system());

    // A session that ends (or `kill`, Ctrl+C, a closed terminal) ends the program as Exit does, without saving
    // the targets and without a question. Before the window exists (a message box at start-up) there is
    // nothing to remember: the box closes and start-up stops short of the main loop.
    QPointer<MainWindow> window;
    endOnTerminationSignal([&window] {
        if (window)
            window->endWithoutSaving();
    });

    // Read again now that the toolkit has taken its own options (-style, -platform …) out of argv.
    const CommandLine commandLine = parseCommandLine(argumentsOf(), currentFolder());
    if (!commandLine.error.isEmpty())
        std::fprintf(stderr, "%s\n", qUtf8Printable(commandLine.error));

    Settings settings;
    ProgramState state;
    state.settings = &settings;
    state.targetsLocation = locateTargetsFile(programFolder());
    if (state.targetsLocation.copy == TargetsLocation::Copy::Failed)
        std::fprintf(stderr, "pictosort: %s\n", qUtf8Printable(targetsCopyFailureText(state.targetsLocation)));

    StartPlace start;
    start.folder = startFolderFor(commandLine, settings.lastFolder());
    if (start.folder == commandLine.startFolder)
        start.picture = commandLine.pictureName();
    // A picture to show at once: the decoder helpers load their decoders while the window is built.
    if (!start.picture.isEmpty() || qEnvironmentVariableIsSet("PICTOSORT_SELECT_AT_START"))
        startDecoderHelpers();
    window = createPictosort(state, programFolder(), start);
    int exitCode = 0;
    if (!terminationRequested()) {
        installBenchmarkHooks(*window);
        window->show();
        exitCode = QApplication::exec();
    }
    // Still there when start-up was cut short; its commands end with it (a transfer still running first ends).
    delete window.data();
    return exitCode;
}

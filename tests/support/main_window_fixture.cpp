#include "support/main_window_fixture.h"

#include "filesystem/test_hooks.h"
#include "filing/filing_commands.h"

#include "registry/targets_file.h"

#include <QApplication>
#include <QTest>

MainWindowFixture::MainWindowFixture(const QString& programFolder, const StartPlace& start, Settings* settings,
                                     const QString& historyFolder)
    : m_programFolder(programFolder.isEmpty() ? folder.path() : programFolder) {
    state->settings = settings;
    // The undo history of each window is its own, never the user's.
    state->historyFolder = historyFolder.isEmpty() ? folder.filePath(QStringLiteral("state")) : historyFolder;
    // A test checks the files right after the key press that filed them: the window waits for each filing as
    // long as it takes, not just a frame, so a loaded machine cannot make that a race. Tests of the window
    // answering during a slow filing set the frame back.
    setFilingWaitForTest(10000);
    mainWindow = createPictosort(*state, m_programFolder, start);
    mainWindow->show();
    if (!QTest::qWaitForWindowExposed(mainWindow))
        qWarning("the main window was not exposed");
    // The history is opened off the window, after it is shown; the Edit menu and a recovery's message follow.
    if (!QTest::qWaitFor([this] { return historyOpened(); }, 10000))
        qWarning("the undo history was not opened");
}

bool MainWindowFixture::historyOpened() const {
    const auto* commands = mainWindow ? mainWindow->findChild<FilingCommands*>() : nullptr;
    return commands && commands->historyOpened();
}

bool MainWindowFixture::settle() const {
    const auto* commands = mainWindow ? mainWindow->findChild<FilingCommands*>() : nullptr;
    return commands && QTest::qWaitFor([commands] { return commands->unfinished() == 0; }, 20000);
}

MainWindowFixture::~MainWindowFixture() {
    // Gone without the close control's question: the test is over, whatever it left unsaved.
    delete mainWindow.data();
    // Any window the test left open (a dialog, Help) goes too, so the next test starts clean; another fixture's
    // main window is that fixture's to end.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !qobject_cast<MainWindow*>(w))
            w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString MainWindowFixture::targetsFile() const {
    return targetsFilePath(m_programFolder);
}

bool MainWindowFixture::closeMainWindow() {
    if (mainWindow)
        mainWindow->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return mainWindow.isNull();
}

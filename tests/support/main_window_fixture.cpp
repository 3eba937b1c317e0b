#include "support/main_window_fixture.h"

#include "registry/targets_file.h"

#include <QApplication>
#include <QTest>

MainWindowFixture::MainWindowFixture(const QString& programFolder, const StartPlace& start, Settings* settings)
    : m_programFolder(programFolder.isEmpty() ? folder.path() : programFolder) {
    state->settings = settings;
    // The undo history of each window is its own, never the user's.
    state->historyFolder = folder.filePath(QStringLiteral("state"));
    mainWindow = createPictosort(*state, m_programFolder, start);
    mainWindow->show();
    if (!QTest::qWaitForWindowExposed(mainWindow))
        qWarning("the main window was not exposed");
}

MainWindowFixture::~MainWindowFixture() {
    // Gone without the close control's question: the test is over, whatever it left unsaved.
    delete mainWindow.data();
    // Any window the test left open (a dialog, Help) goes too, so the next test starts clean.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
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

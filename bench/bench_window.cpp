/*
 * Drives the real main window inside the benchmark's own process and lets a scenario find out when
 * work has ended, a picture was painted or the thread stopped answering. Everything advances by
 * turning the event loop from the caller's thread, so the stall clock's timer fires only during
 * such turns. A scenario checks ready(), settles the window, acts, and then waits with
 * finishPainting() or runUntil(), whose waits have deadlines.
 */
#include "bench_window.h"

#include "app/pictosort.h"
#include "filing/preview_cache.h"
#include "main_window/file_list.h"
#include "main_window/folder_list.h"
#include "main_window/main_window.h"
#include "main_window/picture_view.h"
#include "main_window/sorting_view.h"
#include "platform/message_box.h"
#include "registry/program_state.h"
#include "support/widgets.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>

// The widget becomes the parent and would delete a probe that is still there, so a probe on the
// stack must go before its widget.
PaintProbe::PaintProbe(QWidget* widget) : QObject(widget), m_widget(widget) {
    widget->installEventFilter(this);
}

// A filter runs before the widget handles the event, so the keys are those of the pictures it is
// about to paint. For widgets of other types both stay NoPicture.
bool PaintProbe::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_widget && event->type() == QEvent::Paint) {
        ++m_paints;
        QImage picture;
        QImage second;
        if (auto* view = qobject_cast<PictureView*>(m_widget)) {
            picture = view->picture();
            second = view->secondPicture();
        } else if (auto* sorting = qobject_cast<SortingView*>(m_widget)) {
            picture = sorting->picture();
            second = sorting->secondPicture();
        }
        m_pictureKey = picture.isNull() ? NoPicture : picture.cacheKey();
        m_secondKey = second.isNull() ? NoPicture : second.cacheKey();
    }
    return QObject::eventFilter(watched, event);
}

WindowUnderTest::WindowUnderTest(const QString& programFolder, const QString& folder, const QString& historyFolder)
    : m_state(std::make_unique<ProgramState>()) {
    // The journal of the undo history in the benchmark's own folder, never the user's.
    m_state->historyFolder = historyFolder.isEmpty() ? programFolder + QStringLiteral("/state") : historyFolder;
    m_mainWindow = createPictosort(*m_state, programFolder);
    m_mainWindow->show();
    QDeadlineTimer deadline(10000);
    // windowHandle() is null until the native window exists, hence the test before isExposed().
    while (!(m_mainWindow->windowHandle() && m_mainWindow->windowHandle()->isExposed()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!m_mainWindow->windowHandle() || !m_mainWindow->windowHandle()->isExposed()) {
        m_error = QStringLiteral("the main window was not exposed");
        return;
    }
    // As a user would: open the folder in the directory list, which points the file list at it.
    folderList(m_mainWindow)->setPath(folder);
    settle(*m_mainWindow);
    // Compared as QDir, so that another spelling of the same folder, such as a trailing slash, is
    // no mismatch.
    if (QDir(fileList(m_mainWindow)->path()) != QDir(folder))
        m_error = QStringLiteral("the file list did not open ") + folder;
    else if (fileList(m_mainWindow)->count() == 0)
        m_error = QStringLiteral("the file list lists nothing in ") + folder;
}

WindowUnderTest::~WindowUnderTest() {
    settle(*m_mainWindow);
    // Closing deletes the window; let that happen before the state it refers to goes.
    m_mainWindow->close();
    // processEvents() alone can leave deferred deletions waiting, so they are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The first pass may start decodes, the wait lets them end, and the second pass delivers what they
// posted.
void settle(MainWindow& mainWindow) {
    QCoreApplication::processEvents();
    if (auto* cache = mainWindow.findChild<PreviewCache*>())
        cache->waitForIdle();
    QCoreApplication::processEvents();
}

bool finishPainting(QWidget* widget, const std::function<bool()>& done) {
    QCoreApplication::processEvents();
    if (done())
        return true;
    // repaint() paints before it returns, so a `done` that counts paints can be true without a
    // turn of the loop below.
    widget->repaint();
    QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

namespace {
// Counted for the whole process and not reset, so a run has to compare the count before and after.
int messages = 0;
QString lastText;
} // namespace

void installMessageCounter() {
    setMessageResponder([](const MessageRequest& request) {
        ++messages;
        lastText = request.text;
        // Cancel, because Retry could raise the same box again.
        return request.buttons == MessageButtons::RetryCancel ? MessageAnswer::Cancel : MessageAnswer::Ok;
    });
}

int messageCount() {
    return messages;
}
QString lastMessage() {
    return lastText;
}

StallClock::StallClock() {
    m_ticks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_ticks, &QTimer::timeout, [this] {
        const double now = elapsedMs();
        // A tick due at 5 ms that comes at 65 is 60 late. The next is then expected at 70, so one
        // long block is not counted again in later ticks.
        m_worst = std::max(m_worst, now - m_expected);
        m_expected = now + 5;
        ++m_count;
    });
    m_clock.start();
    m_expected = 5;
    m_ticks.start(5);
}

bool StallClock::runUntil(const std::function<bool()>& done, int timeoutMs, const std::function<void()>& eachTurn) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired()) {
        if (eachTurn)
            eachTurn();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    if (!done())
        return false;
    // A handler that blocked has delayed the timer, but its lateness is noted only when the tick
    // arrives. Without a tick within a second the result is still true, since `done` came.
    const int count = m_count;
    QDeadlineTimer tick(1000);
    while (m_count == count && !tick.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return true;
}

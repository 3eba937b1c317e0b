#include "platform/program.h"

#include <QApplication>
#include <QDir>
#include <QSocketNotifier>
#include <QWidget>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
/// The handler's way into the event loop: a byte written to one end wakes the notifier on the other.
int signalSocket[2] = {-1, -1};
volatile std::sig_atomic_t signalled = 0;

void noteTermination(int) {
    const int savedErrno = errno;
    signalled = 1;
    const char byte = 1;
    // Non-blocking: a burst of signals that fills the socket must not block the handler.
    [[maybe_unused]] const ssize_t written = ::write(signalSocket[1], &byte, 1);
    errno = savedErrno;
}
} // namespace

QString programFolder() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath());
}

QString currentFolder() {
    return QDir::cleanPath(QDir::currentPath());
}

void endProgram() {
    // Hide and delete rather than close(): a window's close handling must not run once the user chose Exit.
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        w->hide();
        w->deleteLater();
    }
    QCoreApplication::quit();
}

void catchTerminationSignals() {
    if (signalSocket[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalSocket) != 0)
        return;
    struct sigaction action {};
    action.sa_handler = noteTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

void endOnTerminationSignal(std::function<void()> end) {
    if (signalSocket[0] < 0)
        return;
    // A signal that came before this point left its byte in the socket, so the notifier fires at once.
    auto* notifier = new QSocketNotifier(signalSocket[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [notifier, end = std::move(end)] {
        // The bytes are read and the notifier put to rest: one left unread would wake every pass of the loop
        // again and keep a core busy for as long as the program lives.
        char bytes[64];
        while (::read(signalSocket[0], bytes, sizeof bytes) > 0) {
        }
        notifier->setEnabled(false);
        end();
        // exit(), not quit(): quit() does nothing before the main loop has begun, and a message box shown at
        // start-up runs its own loop then. exit() stops every loop that runs, and one entered later (a message
        // box shown on the way out) returns at once; the main loop is not entered (terminationRequested()).
        QCoreApplication::exit(0);
    });
}

bool terminationRequested() {
    return signalled != 0;
}

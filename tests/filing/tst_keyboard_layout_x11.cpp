// The target keys' badges on a real X server: the window runs on an Xvfb of its own (not offscreen), setxkbmap
// changes the server's layout as a user's desktop does, the badges follow it, and a key typed by xdotool
// through the server files where its badge says.

#include "filing/layout_sorting.h"

#include "main_window/xcb_xkb.h"
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace sorting;

namespace {
/// An Xvfb on a display it picks itself, for as long as the object lives; `why` says why none runs.
struct XServer {
    pid_t pid = -1;
    QByteArray display;
    QString why;

    XServer() {
        for (const char* tool : {"Xvfb", "setxkbmap", "xdotool"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                why = QStringLiteral("needs %1 for a real X server's keyboard layouts").arg(QLatin1String(tool));
                return;
            }
        int fds[2];
        if (pipe(fds) != 0) {
            why = QStringLiteral("no pipe to Xvfb");
            return;
        }
        // Xvfb writes the display it took to descriptor 3.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // In this order, whichever descriptors the pipe has: one of them may be 3 itself.
        if (fds[0] != 3)
            posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        if (fds[1] != 3)
            posix_spawn_file_actions_addclose(&actions, fds[1]);
        // -terminate: it ends with its last client, so a test that aborts leaves no server behind.
        const char* argv[] = {"Xvfb",         "-displayfd", "3",   "-screen",    "0",
                              "1280x1024x24", "-nolisten",  "tcp", "-terminate", nullptr};
        if (posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        // The number and its line break come in writes of their own, and Xvfb gives up when the second finds
        // the pipe closed: read up to the line break.
        QByteArray number;
        pollfd ready{fds[0], POLLIN, 0};
        char buffer[16];
        ssize_t got = 0;
        // Not a measure of speed: an Xvfb that has not started in 20 s will not.
        while (pid > 0 && !number.contains('\n') && poll(&ready, 1, 20000) == 1 &&
               (got = read(fds[0], buffer, sizeof(buffer))) > 0)
            number.append(buffer, got);
        close(fds[0]);
        if (number.contains('\n'))
            display = QByteArray(":") + number.trimmed();
        if (display.size() < 2)
            why = QStringLiteral("Xvfb did not start");
    }

    ~XServer() {
        // Ended by a signal it answers by removing its socket and lock file.
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

QString whyNoServer;

/// Chooses layout `group` of the server's keymap, as a desktop's layout switch does (xdotool cannot).
bool lockGroup(int group) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    bool done = !xcb_connection_has_error(connection);
    if (done) {
        xcb_xkb_use_extension_reply_t* use =
            xcb_xkb_use_extension_reply(connection, xcb_xkb_use_extension(connection, 1, 0), nullptr);
        done = use && use->supported;
        free(use);
    }
    if (done)
        done = !xcb_request_check(connection, xcb_xkb_latch_lock_state_checked(connection, XCB_XKB_ID_USE_CORE_KBD, 0,
                                                                               0, 1, uint8_t(group), 0, 0, 0));
    xcb_disconnect(connection);
    return done;
}

bool run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
} // namespace

class TestKeyboardLayoutX11 : public QObject {
    Q_OBJECT
private slots:
    void badgesFollowTheServersLayout();
};

void TestKeyboardLayoutX11::badgesFollowTheServersLayout() {
    if (!whyNoServer.isEmpty())
        QSKIP(qPrintable(whyNoServer));
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(run(QStringLiteral("setxkbmap"), {QStringLiteral("us")}));
    LayoutSorting s(6);
    MainWindow* window = s.mainWindow();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    const QString id = QString::number(window->winId());
    QTRY_COMPARE(s.badges(), characters(QStringLiteral("1234567890QWERTYUIOPASDFG")));

    struct Case {
        const char* layout;
        const char* badges;
        const char* typed; // as xdotool names the keys
        int row;
        bool copied;
    };
    // On each layout one key that a US layout has elsewhere, or that takes Shift there: typed as the user
    // types what the badge shows, it moves the selected picture into that badge's target; with Ctrl it copies.
    const char* const german = "1234567890QWERTZUIOPASDFG";
    const char* const french = "1234567890AZERTYUIOPQSDFG";
    const char* const hebrew =
        "1234567890/'\u05E7\u05E8\u05D0\u05D8\u05D5\u05DF\u05DD\u05E4\u05E9\u05D3\u05D2\u05DB\u05E2";
    const Case cases[] = {
        {"de", german, "z", 15, false},           {"fr", french, "1", 0, false},
        {"fr", french, "ctrl+1", 0, true},        {"fr", french, "a", 10, false},
        {"il", hebrew, "hebrew_qoph", 12, false}, {"us", "1234567890QWERTYUIOPASDFG", "y", 15, false},
    };
    int next = 0;
    QSet<int> rows;
    for (const Case& c : cases) {
        const QString layout = QString::fromLatin1(c.layout);
        QVERIFY2(run(QStringLiteral("setxkbmap"), {layout}), c.layout);
        QTRY_COMPARE(s.badges(), characters(QString::fromUtf8(c.badges)));
        QVERIFY(run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), id}));
        QVERIFY(run(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(c.typed)}));
        const QString picture = QStringLiteral("p%1.jpg").arg(next, 2, 10, QLatin1Char('0'));
        QTRY_VERIFY2(s.inTarget(c.row).contains(picture), qPrintable(layout + u' ' + QLatin1String(c.typed)));
        QVERIFY(s.window.settle());
        // A Move, also where the badge's character took Shift; a Copy only with Ctrl.
        QCOMPARE(QFile::exists(s.picture(picture)), c.copied);
        QCOMPARE(window->lastAction(),
                 picture + QLatin1String(c.copied ? " copied to " : " moved to ") + targetName(c.row));
        // A copied picture stays selected, to be filed again.
        next += c.copied ? 0 : 1;
        rows.insert(c.row);
        QCOMPARE(s.targetsWithFiles(), rows.size());
    }

    // Two layouts in one keymap, as desktops set them up: the badges follow the one chosen.
    QVERIFY(run(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), QStringLiteral("us,fr")}));
    QTRY_COMPARE(s.badges(), characters(QStringLiteral("1234567890QWERTYUIOPASDFG")));
    QVERIFY(lockGroup(1));
    QTRY_COMPARE(s.badges(), characters(QString::fromLatin1(french)));
    QVERIFY(lockGroup(0));
    QTRY_COMPARE(s.badges(), characters(QStringLiteral("1234567890QWERTYUIOPASDFG")));

    // On a German keyboard Z is target 16's key, and Ctrl+Z is still Undo: the last Move comes back.
    QVERIFY(run(QStringLiteral("setxkbmap"), {QStringLiteral("de")}));
    QTRY_COMPARE(s.badges(), characters(QString::fromLatin1(german)));
    const QString last = QStringLiteral("p%1.jpg").arg(next - 1, 2, 10, QLatin1Char('0'));
    QVERIFY(run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+z")}));
    QTRY_VERIFY(QFile::exists(s.picture(last)));
    QVERIFY(s.window.settle());
    QCOMPARE(s.inTarget(15), QStringList{QStringLiteral("p00.jpg")});
}

int main(int argc, char** argv) {
    XServer server;
    whyNoServer = server.why;
    if (whyNoServer.isEmpty()) {
        qputenv("DISPLAY", server.display);
        qputenv("QT_QPA_PLATFORM", "xcb");
        qunsetenv("WAYLAND_DISPLAY");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    TestKeyboardLayoutX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keyboard_layout_x11.moc"

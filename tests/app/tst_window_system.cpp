// The real program under real window systems: a Wayland compositor (Weston) with no X server for the program,
// and an X server with a window manager. F11 and back from a normal and from a maximised window: the program
// stays up, the window system holds the full-screen state while the view is shown, and the size saved at the
// end is the window's normal one, never the screen's.

#include "support/real_program.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestWindowSystem : public QObject {
    Q_OBJECT
private slots:
    void fullScreenOnWayland_data();
    void fullScreenOnWayland();
    void fullScreenUnderAnX11WindowManager();
};

namespace {
/// The window's last normal geometry, where the program saves it in the home given.
const QRect StartGeometry(40, 60, 500, 380);

/// Why a test cannot run with these tools, or empty.
QString missingTool(const QStringList& tools) {
    for (const QString& tool : tools)
        if (QStandardPaths::findExecutable(tool).isEmpty())
            return QStringLiteral("needs %1").arg(tool);
    return QString();
}

/// A home whose settings start the window at StartGeometry, maximised when asked.
bool writeStartSettings(const QTemporaryDir& home, bool maximized) {
    QSettings settings(home.filePath(QStringLiteral("config/pictosort/pictosort.conf")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Window/NormalGeometry"), StartGeometry);
    settings.setValue(QStringLiteral("Window/Maximized"), maximized);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

struct Saved {
    QRect normal;
    bool maximized = false;
};

Saved savedPlacement(const QTemporaryDir& home) {
    const QSettings settings(home.filePath(QStringLiteral("config/pictosort/pictosort.conf")), QSettings::IniFormat);
    return {settings.value(QStringLiteral("Window/NormalGeometry")).toRect(),
            settings.value(QStringLiteral("Window/Maximized")).toBool()};
}

/// The lines of `out` that start with `what` and a space, without it.
QStringList valuesOf(const QString& out, const QString& what) {
    QStringList values;
    for (const QString& line : out.split(u'\n'))
        if (line.startsWith(what + u' '))
            values << line.mid(what.size() + 1);
    return values;
}

/// The share of a picture's pixels that are black.
double blackShare(const QString& file) {
    const QImage image(file);
    if (image.isNull())
        return -1;
    qint64 black = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            black += (image.pixel(x, y) & 0xFFFFFF) == 0;
    return double(black) / (qint64(image.width()) * image.height());
}

void addStartStates() {
    QTest::addColumn<bool>("maximized");
    QTest::newRow("from a normal window") << false;
    QTest::newRow("from a maximised window") << true;
}
} // namespace

void TestWindowSystem::fullScreenOnWayland_data() {
    addStartStates();
}

void TestWindowSystem::fullScreenOnWayland() {
    // Weston 10's headless back end has no input devices, so nothing could press F11 there. Its X11 back end,
    // on Xvfb, is the same compositor with a keyboard: xdotool types into Weston's output window, and Weston
    // hands the keys to the program, which has no X server of its own (no DISPLAY) and speaks Wayland only.
    QFETCH(bool, maximized);
    if (const QString why = missingTool({QStringLiteral("weston"), QStringLiteral("xvfb-run"), QStringLiteral("Xvfb"),
                                         QStringLiteral("xdotool"), QStringLiteral("import")});
        !why.isEmpty())
        QSKIP(qPrintable(why));
    QTemporaryDir home;
    QVERIFY(writeStartSettings(home, maximized));
    QTemporaryDir work;
    QTemporaryDir runtime;
    QVERIFY(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    // Weston's output (1024 x 768) is at the X screen's top left; its shots leave out the panel at the top.
    // Each wait is a guard against a program that never gets there, not a measure.
    const QString script = QStringLiteral(
        "export XDG_RUNTIME_DIR=\"$RUNTIME\"\n"
        "weston --backend=x11-backend.so --use-pixman --socket=pictosort-test --width=1024 --height=768 "
        "--idle-time=0 --no-config --log=weston.log & w=$!\n"
        "for i in $(seq 100); do [ -S \"$XDG_RUNTIME_DIR/pictosort-test\" ] && break; sleep 0.1; done\n"
        "if [ ! -S \"$XDG_RUNTIME_DIR/pictosort-test\" ]; then\n"
        "  echo \"no weston $(tail -n 3 weston.log | tr '\\n' ' ')\"; kill $w; wait $w; exit 0\n"
        "fi\n"
        "shot() { import -window root -crop 1024x728+0+40 +repage \"$1\"; }\n"
        "black() { [ \"$(convert \"$1\" -format '%[fx:mean<0.01]' info:)\" = 1 ]; }\n"
        // The desktop drawn, then the program's window on it.
        "for i in $(seq 100); do shot desktop.png; black desktop.png || break; sleep 0.1; done\n"
        "(unset DISPLAY; WAYLAND_DISPLAY=pictosort-test QT_QPA_PLATFORM=wayland exec \"$PROGRAM\") 2>program.log & "
        "p=$!\n"
        "for i in $(seq 100); do\n"
        "  shot now.png; [ \"$(compare -metric AE desktop.png now.png null: 2>&1)\" -gt 10000 ] && break; sleep 0.2\n"
        "done\n"
        "sleep 1\n"
        "shot normal.png\n"
        "for round in 1 2; do\n"
        "  xdotool key F11\n"
        "  for i in $(seq 100); do shot full.png; black full.png && break; sleep 0.1; done\n"
        "  kill -0 $p 2>/dev/null && echo \"up after F11 $round\"\n"
        "  xdotool key F11\n"
        "  for i in $(seq 100); do shot back.png; black back.png || break; sleep 0.1; done\n"
        "  sleep 0.5\n"
        "  kill -0 $p 2>/dev/null && echo \"up after leaving $round\"\n"
        "done\n"
        "kill $p; wait $p; echo \"exit $?\"\n"
        "kill $w; wait $w\n"
        "echo \"errors $(grep -c -i 'protocol error' program.log)\"\n");
    QProcessEnvironment env = sandboxedForOwnDisplay(home);
    env.insert(QStringLiteral("RUNTIME"), runtime.path());
    env.insert(QStringLiteral("PROGRAM"), QStringLiteral(PICTOSORT_EXE));
    QProcess run;
    startOnOwnXServer(run, env, work.path(), script);
    QVERIFY2(run.waitForFinished(120000), "the program or Weston never ended");
    const QString out = QString::fromUtf8(run.readAllStandardOutput());
    if (const QStringList noWeston = valuesOf(out, QStringLiteral("no")); !noWeston.isEmpty())
        QSKIP(qPrintable(QStringLiteral("Weston cannot start here: ") + noWeston.first()));
    for (const char* step : {"after F11 1", "after leaving 1", "after F11 2", "after leaving 2"})
        QVERIFY2(valuesOf(out, QStringLiteral("up")).contains(QString::fromLatin1(step)),
                 qPrintable(QStringLiteral("not up %1:\n%2").arg(QLatin1String(step), out)));
    QCOMPARE(valuesOf(out, QStringLiteral("exit")), QStringList{QStringLiteral("0")});
    QCOMPARE(valuesOf(out, QStringLiteral("errors")), QStringList{QStringLiteral("0")});
    // The view covered the whole output, and the window came back.
    QVERIFY(blackShare(QDir(work.path()).filePath(QStringLiteral("full.png"))) > 0.99);
    QVERIFY(blackShare(QDir(work.path()).filePath(QStringLiteral("back.png"))) < 0.5);

    const Saved saved = savedPlacement(home);
    QCOMPARE(saved.maximized, maximized);
    QVERIFY2(saved.normal.width() < 1024 && saved.normal.height() < 768,
             qPrintable(QStringLiteral("%1 x %2").arg(saved.normal.width()).arg(saved.normal.height())));
    QCOMPARE(saved.normal.size(), StartGeometry.size());
}

void TestWindowSystem::fullScreenUnderAnX11WindowManager() {
    // evilwm, the lightest of Debian's window managers that acts on _NET_WM_STATE_FULLSCREEN, on Xvfb. From a
    // normal window only: evilwm's maximise is its full screen, it has no maximised state of its own to give back.
    const bool maximized = false;
    if (const QString why = missingTool({QStringLiteral("evilwm"), QStringLiteral("xvfb-run"), QStringLiteral("Xvfb"),
                                         QStringLiteral("xdotool"), QStringLiteral("xprop")});
        !why.isEmpty())
        QSKIP(qPrintable(why));
    QTemporaryDir home;
    QVERIFY(writeStartSettings(home, maximized));
    QTemporaryDir work;
    // What is done once the window manager is up.
    const QString actions = QStringLiteral(
        "(unset WAYLAND_DISPLAY; QT_QPA_PLATFORM=xcb exec \"$PROGRAM\") & p=$!\n"
        "w=$(timeout 20 xdotool search --sync --onlyvisible --name '^Pictosort$' | head -n 1)\n"
        "state() { xprop -id \"$w\" _NET_WM_STATE; }\n"
        "for i in $(seq 100); do xdotool windowfocus \"$w\" 2>/dev/null; state | grep -q FOCUSED && break; sleep 0.1; "
        "done\n"
        "echo \"start $(state)\"\n"
        "xdotool key --window \"$w\" F11\n"
        "for i in $(seq 100); do state | grep -q FULLSCREEN && break; sleep 0.1; done\n"
        // Asked again after the window manager has answered and the program has seen its answer.
        "xdotool getwindowgeometry \"$w\" | sed -n 's/^ *Geometry: /full /p'\n"
        "sleep 1\n"
        "echo \"full $(state)\"\n"
        "xdotool key --window \"$w\" F11\n"
        "for i in $(seq 100); do state | grep -q FULLSCREEN || break; sleep 0.1; done\n"
        "sleep 1\n"
        "echo \"back $(state)\"\n"
        "xdotool getwindowgeometry \"$w\" | sed -n 's/^ *Geometry: /back /p'\n"
        "kill -0 $p 2>/dev/null && echo up\n"
        "kill $p; wait $p; echo \"exit $?\"\n"
        "kill $m; wait $m\n");
    QProcessEnvironment env = sandboxedForOwnDisplay(home);
    env.insert(QStringLiteral("PROGRAM"), QStringLiteral(PICTOSORT_EXE));
    QProcess run;
    startOnOwnXServer(run, env, work.path(), windowManagerStartLines() + actions);
    QVERIFY2(run.waitForFinished(120000), "the program or the window manager never ended");
    const QString out = QString::fromUtf8(run.readAllStandardOutput());
    const auto one = [&out](const char* what) { return valuesOf(out, QString::fromLatin1(what)).join(u'\n'); };
    QVERIFY2(one("start").contains(QStringLiteral("FOCUSED")), qPrintable(out));
    QVERIFY2(!one("start").contains(QStringLiteral("_NET_WM_STATE_FULLSCREEN")), qPrintable(out));
    // The state stays while the view is shown: the window manager put the window over the whole screen.
    QVERIFY2(valuesOf(out, QStringLiteral("full")).contains(QStringLiteral("1280x1024")), qPrintable(out));
    QVERIFY2(one("full").contains(QStringLiteral("_NET_WM_STATE_FULLSCREEN")), qPrintable(out));
    QVERIFY2(!one("back").contains(QStringLiteral("_NET_WM_STATE_FULLSCREEN")), qPrintable(out));
    QVERIFY2(valuesOf(out, QStringLiteral("back")).contains(QStringLiteral("500x380")), qPrintable(out));
    QVERIFY2(out.split(u'\n').contains(QStringLiteral("up")), qPrintable(out));
    QCOMPARE(one("exit"), QStringLiteral("0"));

    const Saved saved = savedPlacement(home);
    QCOMPARE(saved.maximized, maximized);
    QCOMPARE(saved.normal.size(), StartGeometry.size());
}

QTEST_MAIN(TestWindowSystem)
#include "tst_window_system.moc"

// The main window and its dialogs on a small screen at a scale factor of 2: a 1280 × 1024 screen then has
// 640 × 512 logical pixels, less than the window's first place and size need. All of it must be on the screen.

#include "dialogs/add_target_dialog.h"
#include "support/main_window_fixture.h"
#include "support/message_script.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

class TestWindowOnScreen : public QObject {
    Q_OBJECT
private slots:
    void screenIsTheSmallOne();
    void mainWindowIsOnScreen();
    void dialogsOpenOverTheWindowOnScreen();
};

void TestWindowOnScreen::screenIsTheSmallOne() {
    QCOMPARE(QApplication::primaryScreen()->geometry(), QRect(0, 0, 640, 512));
    QCOMPARE(QApplication::primaryScreen()->devicePixelRatio(), 2.0);
}

void TestWindowOnScreen::mainWindowIsOnScreen() {
    MainWindowFixture f;
    const QRect screen = f.mainWindow->screen()->availableGeometry();
    QVERIFY2(screen.contains(f.mainWindow->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                            .arg(f.mainWindow->x())
                                                                            .arg(f.mainWindow->y())
                                                                            .arg(f.mainWindow->width())
                                                                            .arg(f.mainWindow->height())));
}

void TestWindowOnScreen::dialogsOpenOverTheWindowOnScreen() {
    MainWindowFixture f;
    QTest::mouseClick(addTargetButton(f.mainWindow), Qt::LeftButton);
    auto* add = openWindow<AddTargetDialog>("addTargetDialog");
    QVERIFY(add);
    QVERIFY(f.mainWindow->screen()->availableGeometry().contains(add->frameGeometry()));
    QVERIFY(f.mainWindow->frameGeometry().intersects(add->frameGeometry()));
}

int main(int argc, char* argv[]) {
    // The offscreen platform takes its screens from a file; the scale factor is read when the application
    // starts, so both are set before it.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(R"({"screens":[{"name":"small","x":0,"y":0,"width":1280,"height":1024,)"
                   R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})") < 0)
        return 1;
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestWindowOnScreen test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_on_screen.moc"

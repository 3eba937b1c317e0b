// The main window's states on two screens side by side: the full-screen view (F11) is the platform's full-screen
// state on the screen the window is on, and gives back the window as it was, normal or maximised; what is saved as
// the window's size is its normal geometry and whether it was maximised, never a size the screen gave it; and
// every window the main window opens is its transient child.

#include "dialogs/add_target_dialog.h"
#include "dialogs/edit_target_dialog.h"
#include "dialogs/folder_picker_dialog.h"
#include "dialogs/new_folder_dialog.h"
#include "info_windows/about_dialog.h"
#include "info_windows/help_window.h"
#include "registry/settings.h"
#include "registry/target_table.h"
#include "support/main_window_fixture.h"
#include "support/message_script.h"
#include "support/widgets.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

class TestWindowStates : public QObject {
    Q_OBJECT
private slots:
    void screensAreTheTwo();
    void fullScreenIsThePlatformsStateAndGivesTheWindowBack_data();
    void fullScreenIsThePlatformsStateAndGivesTheWindowBack();
    void savedSizeIsTheNormalOne_data();
    void savedSizeIsTheNormalOne();
    void earlierSavedGeometryIsRead_data();
    void earlierSavedGeometryIsRead();
    void everyWindowIsATransientChildOfTheMainWindow_data();
    void everyWindowIsATransientChildOfTheMainWindow();
};

namespace {
QScreen* screenNamed(const QString& name) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    return nullptr;
}

QAction* fullScreenAction(MainWindow* window) {
    return widget<QAction>(window, "sortFullScreenAction");
}

/// Puts the window on the screen named `screen`, maximised when asked, and waits until the platform has done it.
bool placeWindow(MainWindow* window, const QString& screen, bool maximized) {
    QScreen* on = screenNamed(screen);
    if (!on)
        return false;
    window->move(on->geometry().topLeft() + QPoint(60, 50));
    if (!QTest::qWaitFor([&] { return window->screen() == on; }))
        return false;
    if (!maximized)
        return true;
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
    return QTest::qWaitFor([&] { return window->frameGeometry() == on->availableGeometry(); });
}
} // namespace

void TestWindowStates::screensAreTheTwo() {
    QVERIFY(screenNamed(QStringLiteral("left")));
    QVERIFY(screenNamed(QStringLiteral("right")));
}

void TestWindowStates::fullScreenIsThePlatformsStateAndGivesTheWindowBack_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("maximized");
    for (const char* screen : {"left", "right"}) {
        QTest::addRow("normal, %s screen", screen) << QString::fromLatin1(screen) << false;
        QTest::addRow("maximised, %s screen", screen) << QString::fromLatin1(screen) << true;
    }
}

void TestWindowStates::fullScreenIsThePlatformsStateAndGivesTheWindowBack() {
    QFETCH(QString, screen);
    QFETCH(bool, maximized);
    MainWindowFixture f;
    MainWindow* window = f.mainWindow;
    QVERIFY(placeWindow(window, screen, maximized));
    QScreen* on = screenNamed(screen);
    const QRect before = window->geometry();

    fullScreenAction(window)->trigger();
    QVERIFY(window->isSortingFullScreen());
    // The platform makes the window cover the screen it is on; the window keeps the state while it does (a
    // window that set its own geometry would have ended the state at once).
    QTRY_COMPARE(window->geometry(), on->geometry());
    QVERIFY(window->windowState().testFlag(Qt::WindowFullScreen));
    QCOMPARE(window->windowHandle()->windowStates() & Qt::WindowFullScreen, Qt::WindowFullScreen);
    QCOMPARE(window->screen(), on);

    fullScreenAction(window)->trigger();
    QVERIFY(!window->isSortingFullScreen());
    QVERIFY(!window->windowState().testFlag(Qt::WindowFullScreen));
    QCOMPARE(window->windowState().testFlag(Qt::WindowMaximized), maximized);
    QTRY_COMPARE(window->geometry(), before);
    QCOMPARE(window->screen(), on);
}

void TestWindowStates::savedSizeIsTheNormalOne_data() {
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<bool>("closedFullScreen");
    QTest::addColumn<bool>("sizedBeforeMaximised");
    QTest::newRow("normal, after the full-screen view") << false << false << false;
    QTest::newRow("normal, closed full screen") << false << true << false;
    QTest::newRow("maximised, after the full-screen view") << true << false << false;
    QTest::newRow("maximised, closed full screen") << true << true << false;
    // As some window managers do: the maximised size first, the state after it.
    QTest::newRow("maximised, sized before the state came") << true << false << true;
}

void TestWindowStates::savedSizeIsTheNormalOne() {
    QFETCH(bool, maximized);
    QFETCH(bool, closedFullScreen);
    QFETCH(bool, sizedBeforeMaximised);
    QTemporaryDir config;
    const QString file = config.filePath(QStringLiteral("pictosort.conf"));
    QRect normal;
    {
        Settings settings(file);
        MainWindowFixture f({}, {}, &settings);
        MainWindow* window = f.mainWindow;
        QVERIFY(placeWindow(window, QStringLiteral("left"), false));
        const QSize larger = window->size() + QSize(40, 30);
        window->resize(larger);
        QTRY_COMPARE(window->size(), larger);
        normal = window->geometry();
        QScreen* on = window->screen();
        if (sizedBeforeMaximised) {
            const QRect frame = window->frameGeometry();
            const QRect client = window->geometry();
            const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                                   frame.right() - client.right(), frame.bottom() - client.bottom());
            window->setGeometry(on->availableGeometry() - margins);
            QTRY_COMPARE(window->frameGeometry(), on->availableGeometry());
        }
        if (maximized) {
            window->setWindowState(window->windowState() | Qt::WindowMaximized);
            QTRY_COMPARE(window->frameGeometry(), on->availableGeometry());
        }
        fullScreenAction(window)->trigger();
        QTRY_COMPARE(window->geometry(), on->geometry());
        if (!closedFullScreen) {
            fullScreenAction(window)->trigger();
            QTRY_VERIFY(window->geometry() != on->geometry());
        }
        QVERIFY(f.closeMainWindow());
    }
    const Settings saved(file);
    const Settings::WindowPlacement placement = saved.windowPlacement();
    QCOMPARE(placement.normal, normal);
    QCOMPARE(placement.maximized, maximized);

    // The next window comes back as it was left.
    Settings settings(file);
    MainWindowFixture again({}, {}, &settings);
    QCOMPARE(again.mainWindow->windowState().testFlag(Qt::WindowMaximized), maximized);
    QVERIFY(!again.mainWindow->windowState().testFlag(Qt::WindowFullScreen));
    if (maximized)
        QTRY_COMPARE(again.mainWindow->frameGeometry(), again.mainWindow->screen()->availableGeometry());
    else
        QTRY_COMPARE(again.mainWindow->geometry(), normal);
}

void TestWindowStates::earlierSavedGeometryIsRead_data() {
    QTest::addColumn<QRect>("saved");
    QTest::addColumn<bool>("kept");
    QTest::newRow("a normal window") << QRect(70, 80, 520, 400) << true;
    // What a full-screen view left as the size before: the window starts at its first size instead.
    QTest::newRow("a screen-sized one") << QRect(0, 0, 1024, 768) << false;
}

void TestWindowStates::earlierSavedGeometryIsRead() {
    // Earlier versions kept Qt's saved geometry bytes; a settings file with only those still places the window.
    QFETCH(QRect, saved);
    QFETCH(bool, kept);
    QTemporaryDir config;
    const QString file = config.filePath(QStringLiteral("pictosort.conf"));
    QRect first;
    {
        MainWindowFixture plain;
        first = plain.mainWindow->geometry();
    }
    {
        QWidget earlier;
        earlier.setGeometry(saved);
        Settings settings(file);
        settings.setWindowGeometry(earlier.saveGeometry());
        QVERIFY(settings.sync());
    }
    Settings settings(file);
    MainWindowFixture f({}, {}, &settings);
    if (kept)
        QTRY_COMPARE(f.mainWindow->geometry(), saved);
    else
        QTRY_COMPARE(f.mainWindow->size(), first.size());
    QVERIFY(!f.mainWindow->windowState().testFlag(Qt::WindowFullScreen));
    QVERIFY(f.closeMainWindow());
    const Settings::WindowPlacement placement = Settings(file).windowPlacement();
    QCOMPARE(placement.normal.size(), kept ? saved.size() : first.size());
    QVERIFY(Settings(file).windowGeometry().isEmpty());
}

void TestWindowStates::everyWindowIsATransientChildOfTheMainWindow_data() {
    QTest::addColumn<QString>("name");
    for (const char* name :
         {"addTargetDialog", "newTargetFolderPicker", "editTargetDialog", "editTargetFolderPicker",
          "newTargetFromFolderPicker", "newTargetFromFolderDialog", "newFolderDialog", "helpWindow", "aboutDialog"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestWindowStates::everyWindowIsATransientChildOfTheMainWindow() {
    // A window with no parent is placed anywhere by a Wayland compositor, and one click on the main window hides
    // it behind it. Each window here is a child of the main window, or of a window that is.
    QFETCH(QString, name);
    MainWindowFixture f;
    MainWindow* window = f.mainWindow;
    QTemporaryDir folder;
    window->state().targets.append(QStringLiteral("Cats"));
    window->state().targets.setSlot(0, folder.path());
    window->state().targets.select(0);
    const auto opened = [](const QString& objectName) -> QWidget* {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == objectName && top->isVisible())
                return top;
        return nullptr;
    };
    const auto clickButton = [](QWidget* in, const char* button) {
        if (auto* b = in ? in->findChild<QPushButton*>(QLatin1String(button)) : nullptr)
            QTest::mouseClick(b, Qt::LeftButton);
    };
    const auto trigger = [window](const char* action) { widget<QAction>(window, action)->trigger(); };
    QWidget* owner = window;
    if (name == u"addTargetDialog" || name == u"newTargetFolderPicker" || name == u"newFolderDialog") {
        QTest::mouseClick(addTargetButton(window), Qt::LeftButton);
        if (name != u"addTargetDialog") {
            QWidget* add = opened(QStringLiteral("addTargetDialog"));
            QVERIFY(add);
            QTest::keyClicks(add->findChild<QLineEdit*>(QStringLiteral("nameEdit")), QStringLiteral("Dogs"));
            clickButton(add, "okButton");
            if (name == u"newFolderDialog") {
                owner = opened(QStringLiteral("newTargetFolderPicker"));
                clickButton(owner, "newFolderButton");
            }
        }
    } else if (name == u"editTargetDialog" || name == u"editTargetFolderPicker") {
        trigger("editTargetAction");
        if (name == u"editTargetFolderPicker")
            clickButton(opened(QStringLiteral("editTargetDialog")), "browseButton");
    } else if (name == u"newTargetFromFolderPicker" || name == u"newTargetFromFolderDialog") {
        trigger("newTargetFromFolderAction");
        if (name == u"newTargetFromFolderDialog")
            clickButton(opened(QStringLiteral("newTargetFromFolderPicker")), "okButton");
    } else if (name == u"helpWindow") {
        trigger("helpAction");
    } else {
        trigger("aboutAction");
    }
    QVERIFY(owner);
    QWidget* shown = opened(name);
    QVERIFY2(shown, qPrintable(name + QStringLiteral(" is not open")));
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    QCOMPARE(shown->parentWidget(), owner);
    QVERIFY(shown->windowHandle());
    QCOMPARE(shown->windowHandle()->transientParent(), owner->windowHandle());
}

int main(int argc, char* argv[]) {
    // The offscreen platform takes its screens from a file, read when the application starts.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(
            R"({"screens":[)"
            R"({"name":"left","x":0,"y":0,"width":1024,"height":768,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1},)"
            R"({"name":"right","x":1024,"y":0,"width":1280,"height":1024,"logicalDpi":96,"logicalBaseDpi":96,)"
            R"("dpr":1}]})") < 0)
        return 1;
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    QApplication app(argc, argv);
    TestWindowStates test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_states.moc"

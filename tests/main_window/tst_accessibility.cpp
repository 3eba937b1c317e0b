// What a screen reader and the keyboard alone find in the real windows: the names and descriptions Qt's
// accessibility hands on, the announcement of a filing, the folder lists' keys, the access keys and the Tab order,
// and the key badges' contrast.

#include "dialogs/add_target_dialog.h"
#include "dialogs/edit_target_dialog.h"
#include "dialogs/folder_picker_dialog.h"
#include "dialogs/new_folder_dialog.h"
#include "filing/sorting_fixture.h"
#include "info_windows/about_dialog.h"
#include "info_windows/help_window.h"
#include "main_window/status_bar.h"
#include "main_window/target_key_delegate.h"
#include "support/window_checks.h"

#include <QAccessible>
#include <QFontInfo>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

using namespace sorting;

namespace {
QAccessibleInterface* accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

QString accessibleName(QObject* object) {
    QAccessibleInterface* iface = accessible(object);
    return iface ? iface->text(QAccessible::Name) : QString();
}

/// WCAG 2's relative luminance of a colour and the contrast ratio of two.
double luminance(const QColor& colour) {
    const auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

/// The windows the tests open, each as the user opens it from the main window.
enum class Window { Main, AddTarget, EditTarget, NewTargetPicker, EditTargetPicker, NewFolder, Help, About };

/// Opens `which` from the main window of `s` and gives it the focus; null when it did not open.
QWidget* openFromMain(Sorting& s, Window which) {
    MainWindow* main = s.mainWindow();
    QWidget* shown = nullptr;
    switch (which) {
    case Window::Main:
        shown = main;
        break;
    case Window::AddTarget:
        QTest::mouseClick(addTargetButton(main), Qt::LeftButton);
        shown = openWindow<AddTargetDialog>("addTargetDialog");
        break;
    case Window::NewTargetPicker:
    case Window::NewFolder:
        QTest::mouseClick(addTargetButton(main), Qt::LeftButton);
        if (auto* add = openWindow<AddTargetDialog>("addTargetDialog")) {
            QTest::keyClicks(nameEdit(add), QStringLiteral("Birds"));
            QTest::keyClick(nameEdit(add), Qt::Key_Return);
        }
        shown = openWindow<FolderPickerDialog>("newTargetFolderPicker");
        if (shown && which == Window::NewFolder) {
            // Waited for as the application sees it: a transient child counts as active for qWaitForWindowActive()
            // while its owner still has the focus.
            shown->activateWindow();
            if (!QTest::qWaitFor([shown] { return QApplication::activeWindow() == shown; }))
                return nullptr;
            QTest::keyClick(shown, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
            shown = shown->findChild<NewFolderDialog*>(QStringLiteral("newFolderDialog"));
        }
        break;
    case Window::EditTarget:
    case Window::EditTargetPicker:
        s.addTarget(QStringLiteral("Cats"), s.targetFolder(QStringLiteral("Cats")));
        s.state().targets.select(0);
        QTest::mouseClick(editTargetButton(main), Qt::LeftButton);
        shown = openWindow<EditTargetDialog>("editTargetDialog");
        if (shown && which == Window::EditTargetPicker) {
            QTest::mouseClick(browseButton(shown), Qt::LeftButton);
            shown = openWindow<FolderPickerDialog>("editTargetFolderPicker");
        }
        break;
    case Window::Help:
        helpAction(main)->trigger();
        shown = openWindow<HelpWindow>("helpWindow");
        break;
    case Window::About:
        aboutAction(main)->trigger();
        shown = openWindow<AboutDialog>("aboutDialog");
        break;
    }
    if (!shown || !QTest::qWaitForWindowExposed(shown))
        return nullptr;
    shown->activateWindow();
    return QTest::qWaitForWindowActive(shown) ? shown : nullptr;
}

void addWindowRows() {
    QTest::addColumn<int>("window");
    QTest::newRow("main window") << int(Window::Main);
    QTest::newRow("Add Target") << int(Window::AddTarget);
    QTest::newRow("Edit Target") << int(Window::EditTarget);
    QTest::newRow("picker of a new target") << int(Window::NewTargetPicker);
    QTest::newRow("picker of Edit Target") << int(Window::EditTargetPicker);
    QTest::newRow("New Folder") << int(Window::NewFolder);
    QTest::newRow("Help") << int(Window::Help);
    QTest::newRow("About") << int(Window::About);
}

/// The widgets of type W that `window` shows itself (not those of a window it owns).
template <class W> QList<W*> shownIn(QWidget* window) {
    QList<W*> shown;
    for (W* w : window->findChildren<W*>())
        if (w->window() == window && w->isVisibleTo(window))
            shown << w;
    return shown;
}

/// The letters marked with "&" in `texts`, upper case; a text without one gives a space.
QString accessLetters(const QStringList& texts) {
    QString letters;
    for (const QString& text : texts) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(text);
        letters += mnemonic.isEmpty() ? QChar(u' ') : QChar(mnemonic[0].key());
    }
    return letters;
}
} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void controlsAreNamed_data();
    void controlsAreNamed();
    void targetsAreReadWithKeyAndFolder();
    void previewIsNamedAfterTheShownFile();
    void filingIsAnnounced();
    void folderListKeys_data();
    void folderListKeys();
    void accessKeysAreUniqueAndPress_data();
    void accessKeysAreUniqueAndPress();
    void tabFollowsTheOrder_data();
    void tabFollowsTheOrder();
    void badgesAreLegible();
};

void TestAccessibility::controlsAreNamed_data() {
    addWindowRows();
}

void TestAccessibility::controlsAreNamed() {
    // Every control the keyboard reaches has a name a screen reader says, and a role other than "client".
    QFETCH(int, window);
    Sorting s;
    QWidget* shown = openFromMain(s, Window(window));
    QVERIFY(shown);
    QStringList unnamed;
    for (QWidget* w : shownIn<QWidget>(shown)) {
        if (w->focusPolicy() == Qt::NoFocus)
            continue;
        QAccessibleInterface* iface = accessible(w);
        QVERIFY(iface);
        // On Linux Qt names a drop-down list by its entry, and its label says what it is.
        const bool labelled = !iface->relations(QAccessible::Labelled).isEmpty();
        if ((iface->text(QAccessible::Name).trimmed().isEmpty() && !labelled) || iface->role() == QAccessible::Client)
            unnamed << w->objectName() + QStringLiteral(" (") + QLatin1String(w->metaObject()->className()) + u')';
    }
    QCOMPARE(unnamed, QStringList{});
    if (Window(window) == Window::Main) {
        MainWindow* main = s.mainWindow();
        QCOMPARE(accessibleName(folderList(main)), QStringLiteral("Folders"));
        QCOMPARE(accessibleName(fileList(main)), QStringLiteral("Files"));
        QCOMPARE(accessibleName(targetList(main)), QStringLiteral("Targets"));
        QCOMPARE(driveList(main)->accessibleName(), QStringLiteral("Drive"));
        QCOMPARE(accessible(preview(main))->role(), QAccessible::Graphic);
    }
}

void TestAccessibility::targetsAreReadWithKeyAndFolder() {
    Sorting s;
    const QString cats = s.targetFolder(QStringLiteral("Cats"));
    s.addTarget(QStringLiteral("Cats"), cats);
    s.addTarget(QStringLiteral("Dogs"), std::nullopt);
    QAccessibleInterface* list = accessible(targetList(s.mainWindow()));
    QVERIFY(list);
    QCOMPARE(list->childCount(), 2);
    QCOMPARE(list->child(0)->text(QAccessible::Name), QStringLiteral("1, Cats, ") + cats);
    QCOMPARE(list->child(1)->text(QAccessible::Name), QStringLiteral("2, Dogs, no folder"));
    // A folder given later is read out too.
    s.state().targets.setSlot(1, s.targetFolder(QStringLiteral("Dogs")));
    QCOMPARE(accessible(targetList(s.mainWindow()))->child(1)->text(QAccessible::Name),
             QStringLiteral("2, Dogs, ") + s.targetFolder(QStringLiteral("Dogs")));
}

void TestAccessibility::previewIsNamedAfterTheShownFile() {
    Sorting s;
    QVERIFY(s.showPictures({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
    QVERIFY(writeFile(s.picture(QStringLiteral("c.jpg")), "not a picture"));
    refreshAction(s.mainWindow())->trigger();
    QTRY_COMPARE(s.files()->count(), 3);
    PictureView* view = preview(s.mainWindow());
    QCOMPARE(accessibleName(view), QStringLiteral("No picture"));

    QVERIFY(s.click(QStringLiteral("a.jpg")));
    QCOMPARE(accessibleName(view), QStringLiteral("a.jpg"));
    QTRY_VERIFY(accessible(view)->text(QAccessible::Description).startsWith(QStringLiteral("32 \u00d7 24 pixels")));
    // The date follows once read, after the size.
    QTRY_VERIFY(accessible(view)->text(QAccessible::Description).startsWith(QStringLiteral("32 \u00d7 24 pixels, ")));

    QTest::keyClick(s.files(), Qt::Key_Down);
    QCOMPARE(accessibleName(view), QStringLiteral("b.jpg"));
    s.messages.answer(MessageAnswer::Ok); // "This file type is not supported."
    QTest::keyClick(s.files(), Qt::Key_Down);
    QCOMPARE(accessibleName(view), QStringLiteral("c.jpg"));
    // A file that cannot be shown is described by why.
    QTRY_VERIFY(!view->problem().isEmpty());
    const QString why = accessible(view)->text(QAccessible::Description);
    QVERIFY(!why.isEmpty());
    QVERIFY2(view->problem().endsWith(why), qPrintable(why));

    // The full-screen view has the same picture as a part of its own, its line as another, and the targets
    // with their keys in its description.
    s.addTarget(QStringLiteral("Cats"), s.targetFolder(QStringLiteral("Cats")));
    QVERIFY(s.click(QStringLiteral("a.jpg")));
    s.mainWindow()->setSortingFullScreen(true);
    QAccessibleInterface* sorting = accessible(widget(s.mainWindow(), "sortingView"));
    QVERIFY(sorting->text(QAccessible::Description).contains(QStringLiteral("1, Cats")));
    QStringList parts;
    for (int i = 0; i < sorting->childCount(); ++i) {
        QAccessibleInterface* part = sorting->child(i);
        QCOMPARE(sorting->indexOfChild(part), i);
        QCOMPARE(part->parent(), sorting);
        if (part->role() == QAccessible::Graphic || part->role() == QAccessible::StatusBar)
            parts << part->text(QAccessible::Name);
    }
    QCOMPARE(parts.size(), 3); // the filmstrip, the picture and the line
    QVERIFY2(parts.contains(QStringLiteral("a.jpg")), qPrintable(parts.join(u'|')));
    QVERIFY2(parts.last().contains(QStringLiteral("1 of 3")), qPrintable(parts.last()));
    s.mainWindow()->setSortingFullScreen(false);
}

void TestAccessibility::filingIsAnnounced() {
    // After a filing the status texts are objects in the status bar role named by their whole text; their name
    // changes raise NameChanged, which AT-SPI sends as object:property-change:accessible-name (the events
    // themselves are seen on the accessibility bus: tests/accessibility; offscreen Qt delivers none).
    Sorting s;
    s.addTarget(QStringLiteral("Cats"), s.targetFolder(QStringLiteral("Cats")));
    QVERIFY(s.showPictures({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
    QVERIFY(s.click(QStringLiteral("a.jpg")));
    auto* lastAction = widget<StatusText>(s.mainWindow(), "lastActionLabel");
    auto* count = widget(s.mainWindow(), "statusLabel");
    QCOMPARE(accessible(lastAction)->role(), QAccessible::StatusBar);
    QCOMPARE(accessible(count)->role(), QAccessible::StatusBar);
    QTest::keyClick(s.files(), Qt::Key_1);
    QVERIFY(s.window.settle());
    QCOMPARE(entries(s.targetFolder(QStringLiteral("Cats"))), QStringList{QStringLiteral("a.jpg")});
    QCOMPARE(accessibleName(count), QStringLiteral("Files Moved/Copied 1"));
    QVERIFY2(accessibleName(lastAction).contains(QStringLiteral("Cats")), qPrintable(accessibleName(lastAction)));
    // The whole text, also when the bar shows it cut short.
    lastAction->resize(20, lastAction->height());
    QTRY_VERIFY(lastAction->text() != lastAction->fullText());
    QCOMPARE(accessibleName(lastAction), s.mainWindow()->lastAction());
}

void TestAccessibility::folderListKeys_data() {
    QTest::addColumn<bool>("picker");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("opened"); // relative to the fixture's folder; "" is the folder itself
    for (bool picker : {false, true}) {
        const char* where = picker ? "picker" : "main window";
        QTest::addRow("%s: Right", where) << picker << int(Qt::Key_Right) << 0 << "top/sub";
        QTest::addRow("%s: Ctrl+Down", where) << picker << int(Qt::Key_Down) << int(Qt::ControlModifier) << "top/sub";
        QTest::addRow("%s: Left", where) << picker << int(Qt::Key_Left) << 0 << "";
        QTest::addRow("%s: Backspace", where) << picker << int(Qt::Key_Backspace) << 0 << "";
        // Down only highlights: no folder is opened on the way through the list.
        QTest::addRow("%s: Down", where) << picker << int(Qt::Key_Down) << 0 << "top";
    }
}

void TestAccessibility::folderListKeys() {
    QFETCH(bool, picker);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, opened);
    Sorting s;
    const QString top = s.dir.filePath(QStringLiteral("top"));
    QVERIFY(QDir().mkpath(top + QStringLiteral("/sub")));
    QVERIFY(QDir().mkpath(top + QStringLiteral("/tub")));
    QWidget* window = openFromMain(s, picker ? Window::NewTargetPicker : Window::Main);
    QVERIFY(window);
    FolderList* folders = folderList(window);
    QCOMPARE(folders->setPath(top), FolderOpen::Ok);
    QVERIFY(folders->setCurrentRow(0)); // sub
    folders->setFocus();
    QTest::keyClick(folders, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    const QString expected = opened.isEmpty() ? QDir::cleanPath(s.dir.path()) : s.dir.filePath(opened);
    QCOMPARE(folders->path(), expected);
    if (!picker)
        QCOMPARE(s.files()->path(), expected);
    if (key == Qt::Key_Down && modifiers == 0)
        QCOMPARE(folders->entryPath(folders->currentRow()), top + QStringLiteral("/tub"));
    // In a picker the folder then opened is the one OK takes.
    if (picker && key != Qt::Key_Down) {
        QString chosen;
        connect(static_cast<FolderPickerDialog*>(window), &FolderPickerDialog::folderChosen, this,
                [&chosen](const QString& folder) { chosen = folder; });
        QTest::mouseClick(okButton(window), Qt::LeftButton);
        QCOMPARE(chosen, expected);
    }
}

void TestAccessibility::accessKeysAreUniqueAndPress_data() {
    addWindowRows();
}

void TestAccessibility::accessKeysAreUniqueAndPress() {
    // Every button with words has an access key, none two in a window, none that a menu of the main window
    // takes; Alt with the letter presses it.
    QFETCH(int, window);
    Sorting s;
    QWidget* shown = openFromMain(s, Window(window));
    QVERIFY(shown);
    QStringList texts;
    QList<QAbstractButton*> buttons;
    for (QAbstractButton* button : shownIn<QAbstractButton>(shown)) {
        // A button of a picture alone has its key in its tool tip (New Folder, Ctrl+Shift+N).
        if (button->text().isEmpty()) {
            QVERIFY2(button->toolTip().contains(QStringLiteral("Ctrl+")), qPrintable(button->objectName()));
            continue;
        }
        texts << button->text();
        buttons << button;
    }
    QVERIFY(!buttons.isEmpty());
    const QString letters = accessLetters(texts);
    QVERIFY2(!letters.contains(u' '), qPrintable(texts.join(u'|')));
    QString menus;
    if (auto* main = qobject_cast<QMainWindow*>(shown)) {
        QStringList menuTexts;
        for (QAction* menu : main->menuBar()->actions())
            menuTexts << menu->text();
        menus = accessLetters(menuTexts);
    }
    for (qsizetype i = 0; i < letters.size(); ++i) {
        QVERIFY2(letters.count(letters[i]) == 1, qPrintable(texts.join(u'|')));
        QVERIFY2(!menus.contains(letters[i]), qPrintable(texts[i]));
    }
    // The last button (Cancel, Remove Target, Ok) pressed by its key.
    QAbstractButton* pressed = buttons.last();
    bool clicked = false;
    connect(pressed, &QAbstractButton::clicked, this, [&clicked] { clicked = true; });
    const QString pressedText = pressed->text(); // the button may be gone once pressed (Cancel)
    // Remove Target with no target says so.
    if (Window(window) == Window::Main)
        s.messages.answer(MessageAnswer::Ok);
    QTest::keyClick(shown, Qt::Key(letters.back().unicode()), Qt::AltModifier);
    // A button's access key clicks it as a short press shown on the button does.
    QTRY_VERIFY2(clicked, qPrintable(pressedText));
}

void TestAccessibility::tabFollowsTheOrder_data() {
    QTest::addColumn<int>("window");
    QTest::addColumn<QStringList>("order");
    // The main window's and the dialogs' orders as they were laid down; the others top to bottom, left to right.
    QTest::newRow("main window") << int(Window::Main)
                                 << QStringList{"driveList",        "folderList",         "fileList",
                                                "editTargetButton", "removeTargetButton", "patternEdit",
                                                "targetList",       "addTargetButton",    "moveOption",
                                                "deleteFileButton"};
    QTest::newRow("Add Target") << int(Window::AddTarget) << QStringList{"nameEdit", "okButton", "cancelButton"};
    QTest::newRow("Edit Target") << int(Window::EditTarget)
                                 << QStringList{"nameEdit", "folderEdit", "cancelButton", "okButton", "browseButton"};
    QTest::newRow("picker") << int(Window::NewTargetPicker)
                            << QStringList{"folderList", "driveList", "okButton", "cancelButton"};
    QTest::newRow("New Folder") << int(Window::NewFolder) << QStringList{"nameEdit", "okButton", "cancelButton"};
    QTest::newRow("Help") << int(Window::Help) << QStringList{"addressEdit", "okButton"};
    QTest::newRow("About") << int(Window::About) << QStringList{"okButton"};
}

void TestAccessibility::tabFollowsTheOrder() {
    QFETCH(int, window);
    QFETCH(QStringList, order);
    Sorting s;
    QWidget* shown = openFromMain(s, Window(window));
    QVERIFY(shown);
    QWidget* first = widget(shown, order.first().toLatin1().constData());
    QVERIFY(first);
    first->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), first);
    QStringList visited{first->objectName()};
    // Once round and back to the first.
    for (qsizetype step = 0; step < order.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, order + QStringList{order.first()});
}

void TestAccessibility::badgesAreLegible() {
    // The badge's colours as the target list draws them, on a plain row and on the highlighted one: the key
    // against its face at least 4.5:1 (WCAG 2, text), in a font that tells I from 1.
    Sorting s;
    for (int row = 0; row < 20; ++row)
        s.addTarget(QStringLiteral("T") + QString::number(row), std::nullopt);
    QListView* targets = targetList(s.mainWindow());
    s.state().targets.select(1);
    QCoreApplication::processEvents();
    for (int row : {0, 1, 17}) { // 17 is I
        targets->scrollTo(targets->model()->index(row, 0));
        QCoreApplication::processEvents();
        const QRect box = targets->visualRect(targets->model()->index(row, 0));
        const QImage drawn = targets->viewport()->grab(box).toImage();
        const qreal scale = drawn.devicePixelRatio();
        const QColor face = drawn.pixelColor(QPoint(3, box.height() / 2) * scale);
        QCOMPARE(face.rgb(), BadgeFace.rgb());
        // The key's brightest pixel is its text's colour.
        QColor text = face;
        for (int x = 2; x < 2 + box.height(); ++x)
            for (int y = 1; y < box.height() - 1; ++y) {
                const QColor c = drawn.pixelColor(QPoint(x, y) * scale);
                if (luminance(c) > luminance(text))
                    text = c;
            }
        QVERIFY2(contrast(text, face) >= 4.5, qPrintable(QString::number(contrast(text, face))));
    }
    const QFontInfo used(badgeFont(targets->font()));
    QCOMPARE(used.family(), QStringLiteral("DejaVu Sans Mono"));
    QVERIFY(used.bold());
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"

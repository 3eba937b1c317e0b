// The target keys on keyboard layouts other than US QWERTY, through the real window on pictures made for each
// test: each badge shows what the layout prints on its key, each key files by its place, and Shift and Ctrl
// choose the other of Copy and Move. The layouts are xkb keymaps made from their names; the keys are sent as
// X11 and Wayland deliver them, with the key's place as its xkb number.

#include "filing/layout_sorting.h"
#include "main_window/keyboard_layout_xkb.h"
#include "main_window/sorting_view.h"

#include <QAction>
#include <QKeyEvent>
#include <QRadioButton>

using namespace sorting;

namespace {
/// Types `text` with the key in target `row`'s place, as the platform delivers it: first the shortcut
/// override (a menu's shortcut takes the key when no one accepts it), then the press and the release.
void typeAtPlace(QWidget* to, int row, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const quint32 place = quint32(keyboardNumberOfPlace(row));
    const char32_t c = text.toUcs4().value(0);
    const int key = int(QChar::toUpper(c));
    QKeyEvent override(QEvent::ShortcutOverride, key, modifiers, place, 0, 0, text);
    override.ignore();
    QApplication::sendEvent(to, &override);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, place, 0, 0, text);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, place, 0, 0, text);
    QApplication::sendEvent(to, &release);
}

void useLayout(const QString& name) {
    const std::optional<KeyboardLayout> layout = keyboardLayoutNamed(name);
    QVERIFY2(layout, qPrintable(QStringLiteral("xkb knows no layout ") + name));
    KeyboardLayoutWatch::instance()->use(*layout);
}

// What each layout prints on the targets' keys: the top row's digits (Shift types them on a French or Czech
// keyboard), then the letters, upper case where the script has it.
const char* const Badges[][2] = {
    {"us", "1234567890QWERTYUIOPASDFG"},
    {"de", "1234567890QWERTZUIOPASDFG"},
    {"fr", "1234567890AZERTYUIOPQSDFG"},
    {"cz", "1234567890QWERTZUIOPASDFG"},
    {"il", "1234567890/'\u05E7\u05E8\u05D0\u05D8\u05D5\u05DF\u05DD\u05E4\u05E9\u05D3\u05D2\u05DB\u05E2"},
    {"ara", "1234567890\u0636\u0635\u062B\u0642\u0641\u063A\u0639\u0647\u062E\u062D\u0634\u0633\u064A\u0628\u0644"},
};
} // namespace

class TestKeyboardLayouts : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { KeyboardLayoutWatch::instance()->use(KeyboardLayout::usQwerty()); }
    void badgesShowTheLayout_data();
    void badgesShowTheLayout();
    void eachKeyFilesByItsPlace_data();
    void eachKeyFilesByItsPlace();
    void shiftAndCtrlChooseTheOtherOfCopyAndMove_data();
    void shiftAndCtrlChooseTheOtherOfCopyAndMove();
    void ctrlShortcutsKeepTheirMeaning_data();
    void ctrlShortcutsKeepTheirMeaning();
    void badgeRule_data();
    void badgeRule();
    void layoutNamedByTheEnvironment();
    void aGuessedLayoutLearnsFromTheKeys();
};

void TestKeyboardLayouts::badgesShowTheLayout_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("badges");
    for (const auto& [layout, badges] : Badges)
        QTest::newRow(layout) << QString::fromLatin1(layout) << QString::fromUtf8(badges);
}

void TestKeyboardLayouts::badgesShowTheLayout() {
    QFETCH(QString, layout);
    QFETCH(QString, badges);
    LayoutSorting s;
    const QStringList us = s.badges();
    QCOMPARE(us, characters(QString::fromLatin1(Badges[0][1])));
    useLayout(layout);
    QCOMPARE(s.badges(), characters(badges));
    // The full-screen view shows the same keys.
    QTest::keyClick(s.mainWindow(), Qt::Key_F11);
    QVERIFY(s.mainWindow()->isSortingFullScreen());
    auto* view = widget<SortingView>(s.mainWindow(), "sortingView");
    QStringList shown;
    for (int row = 0; row < KeyboardLayout::PlaceCount; ++row)
        shown.append(view->keyText(row));
    QCOMPARE(shown, characters(badges));
    QCOMPARE(view->keyText(KeyboardLayout::PlaceCount), QString());
    // Every badge is as wide as the widest, so none is cut: the names start after the widest key.
    QListView* list = targetList(s.mainWindow());
    const QFontMetrics metrics = list->fontMetrics();
    int widest = 0;
    for (const QString& badge : characters(badges))
        widest = qMax(widest, metrics.horizontalAdvance(badge));
    QVERIFY(list->sizeHintForIndex(list->model()->index(0, 0)).width() >= widest + 6);
}

void TestKeyboardLayouts::eachKeyFilesByItsPlace_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("badges");
    for (const auto& [layout, badges] : Badges)
        if (qstrcmp(layout, "us") != 0)
            QTest::newRow(layout) << QString::fromLatin1(layout) << QString::fromUtf8(badges);
}

void TestKeyboardLayouts::eachKeyFilesByItsPlace() {
    // Typing what each badge shows, as the user types it (Shift where the layout needs it for the character),
    // moves the selected picture into that badge's target, and the next picture is selected.
    QFETCH(QString, layout);
    QFETCH(QString, badges);
    LayoutSorting s(KeyboardLayout::PlaceCount + 1);
    useLayout(layout);
    const KeyboardLayout& shown = currentKeyboardLayout();
    const QStringList keys = characters(badges);
    for (int row = 0; row < KeyboardLayout::PlaceCount; ++row) {
        const Qt::KeyboardModifiers shift = shown.shiftTypesBadge(row) ? Qt::ShiftModifier : Qt::NoModifier;
        typeAtPlace(s.files(), row, keys[row].toLower(), shift);
        QVERIFY(s.window.settle());
        QCOMPARE(s.inTarget(row), QStringList{QStringLiteral("p%1.jpg").arg(row, 2, 10, QLatin1Char('0'))});
        QCOMPARE(s.mainWindow()->lastAction(),
                 QStringLiteral("p%1.jpg moved to ").arg(row, 2, 10, QLatin1Char('0')) + targetName(row));
    }
    QCOMPARE(s.targetsWithFiles(), KeyboardLayout::PlaceCount);
    QCOMPARE(listed(s.files()), QStringList{QStringLiteral("p25.jpg")});
}

void TestKeyboardLayouts::shiftAndCtrlChooseTheOtherOfCopyAndMove_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("copyChosen");
    QTest::addColumn<bool>("copied");
    const int shift = int(Qt::ShiftModifier);
    const int ctrl = int(Qt::ControlModifier);
    const auto row = [](const char* name, const char* layout, int place, const char* text, int modifiers,
                        bool copyChosen, bool copied) {
        QTest::newRow(name) << QString::fromLatin1(layout) << place << QString::fromUtf8(text) << modifiers
                            << copyChosen << copied;
    };
    // On a French keyboard the digits take Shift: typing the badge's "2" moves, as "2" does on a US one.
    row("fr: 2 (Shift) moves", "fr", 1, "2", shift, false, false);
    row("fr: the key alone moves too", "fr", 1, "\u00E9", 0, false, false);
    row("fr: Ctrl with the key copies", "fr", 1, "\u00E9", ctrl, false, true);
    row("fr: Ctrl with 2 copies", "fr", 1, "2", ctrl | shift, false, true);
    row("fr: Copy chosen, 2 copies", "fr", 1, "2", shift, true, true);
    row("fr: Copy chosen, Ctrl+2 moves", "fr", 1, "2", ctrl | shift, true, false);
    // A letter is typed without Shift, so Shift and Ctrl both choose the other.
    row("fr: Shift+A copies", "fr", 10, "A", shift, false, true);
    row("fr: Ctrl+R copies", "fr", 13, "r", ctrl, false, true);
    row("de: Shift+Z copies", "de", 15, "Z", shift, false, true);
    row("de: Copy chosen, Shift+Z moves", "de", 15, "Z", shift, true, false);
    row("us: 2 moves", "us", 1, "2", 0, false, false);
    row("us: Shift+2 (@) copies", "us", 1, "@", shift, false, true);
    row("us: Ctrl+2 copies", "us", 1, "2", ctrl, false, true);
    row("us: Ctrl+Shift+2 copies", "us", 1, "@", ctrl | shift, false, true);
    // On Hebrew, Shift with the key of "/" types Q: the badge "/" is typed without it.
    row("il: / moves", "il", 10, "/", 0, false, false);
    row("il: Shift+/ copies", "il", 10, "Q", shift, false, true);
    row("il: Ctrl with the letter copies", "il", 12, "\u05E7", ctrl, false, true);
}

void TestKeyboardLayouts::shiftAndCtrlChooseTheOtherOfCopyAndMove() {
    QFETCH(QString, layout);
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QFETCH(bool, copyChosen);
    QFETCH(bool, copied);
    LayoutSorting s;
    useLayout(layout);
    if (copyChosen)
        QTest::mouseClick(copyOption(s.mainWindow()), Qt::LeftButton);
    const QByteArray bytes = readAll(s.picture(QStringLiteral("p00.jpg")));
    typeAtPlace(s.files(), row, text, Qt::KeyboardModifiers(modifiers));
    QVERIFY(s.window.settle());
    QCOMPARE(s.inTarget(row), QStringList{QStringLiteral("p00.jpg")});
    QCOMPARE(readAll(s.targetFolder(targetName(row)) + QStringLiteral("/p00.jpg")), bytes);
    QCOMPARE(s.targetsWithFiles(), 1);
    QCOMPARE(QFile::exists(s.picture(QStringLiteral("p00.jpg"))), copied);
    QCOMPARE(s.mainWindow()->lastAction(), QStringLiteral("p00.jpg ") + QLatin1String(copied ? "copied" : "moved") +
                                               QStringLiteral(" to ") + targetName(row));
    // Only that one press: the choice on the window is as it was.
    QCOMPARE(s.mainWindow()->transferMode(), copyChosen ? TransferMode::Copy : TransferMode::Move);
}

void TestKeyboardLayouts::ctrlShortcutsKeepTheirMeaning_data() {
    // Where a target's key types a letter of a Ctrl shortcut, the shortcut wins: on a French keyboard Z and A
    // are targets 12 and 11, on a German one Z is target 16, on a US one Y is target 16 and A target 21.
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("meaning");
    QTest::newRow("fr Ctrl+Z undoes") << QStringLiteral("fr") << 11 << QStringLiteral("z") << QStringLiteral("undo");
    QTest::newRow("de Ctrl+Z undoes") << QStringLiteral("de") << 15 << QStringLiteral("z") << QStringLiteral("undo");
    QTest::newRow("us Ctrl+Y redoes") << QStringLiteral("us") << 15 << QStringLiteral("y") << QStringLiteral("redo");
    QTest::newRow("fr Ctrl+Y redoes") << QStringLiteral("fr") << 15 << QStringLiteral("y") << QStringLiteral("redo");
    QTest::newRow("fr Ctrl+A selects all")
        << QStringLiteral("fr") << 10 << QStringLiteral("a") << QStringLiteral("select all");
    QTest::newRow("us Ctrl+A selects all")
        << QStringLiteral("us") << 20 << QStringLiteral("a") << QStringLiteral("select all");
    // The French minus is the top row's sixth key: Ctrl with it zooms out, Ctrl with its digit files.
    QTest::newRow("fr Ctrl+minus zooms") << QStringLiteral("fr") << 5 << QStringLiteral("-") << QStringLiteral("zoom");
}

void TestKeyboardLayouts::ctrlShortcutsKeepTheirMeaning() {
    QFETCH(QString, layout);
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(QString, meaning);
    LayoutSorting s;
    useLayout(layout);
    MainWindow* window = s.mainWindow();
    auto* undo = widget<QAction>(window, "undoAction");
    auto* redo = widget<QAction>(window, "redoAction");
    const int key = int(QChar::toUpper(text.at(0).unicode()));

    // With nothing to undo or redo the shortcut's item is unavailable, and the key still files nothing, even
    // when it comes with its place as on X11 and Wayland.
    QVERIFY(!undo->isEnabled() && !redo->isEnabled());
    typeAtPlace(s.files(), row, text, Qt::ControlModifier);
    QTest::keyClick(s.files(), Qt::Key(key), Qt::ControlModifier);
    QVERIFY(s.window.settle());
    QCOMPARE(s.targetsWithFiles(), 0);

    if (meaning == QLatin1String("select all")) {
        // The file list's own Ctrl+A.
        QCOMPARE(s.files()->selectedRows().size(), 3);
        return;
    }
    if (meaning == QLatin1String("zoom")) {
        // Ctrl with the digit that Shift types on that key is the target key.
        typeAtPlace(s.files(), row, QStringLiteral("6"), Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(s.window.settle());
        QCOMPARE(s.inTarget(row), QStringList{QStringLiteral("p00.jpg")});
        QVERIFY(QFile::exists(s.picture(QStringLiteral("p00.jpg"))));
        return;
    }
    // One picture filed with the plain key, then the shortcut undoes (or, after an undo, redoes) it.
    typeAtPlace(s.files(), 0, QStringLiteral("1"),
                currentKeyboardLayout().shiftTypesBadge(0) ? Qt::ShiftModifier : Qt::NoModifier);
    QVERIFY(s.window.settle());
    QCOMPARE(s.inTarget(0), QStringList{QStringLiteral("p00.jpg")});
    if (meaning == QLatin1String("redo")) {
        undo->trigger();
        QTRY_COMPARE(s.inTarget(0), QStringList());
        QTRY_VERIFY(redo->isEnabled());
    } else {
        QTRY_VERIFY(undo->isEnabled());
    }
    QTest::keyClick(s.files(), Qt::Key(key), Qt::ControlModifier);
    QVERIFY(s.window.settle());
    if (meaning == QLatin1String("redo"))
        QTRY_COMPARE(s.inTarget(0), QStringList{QStringLiteral("p00.jpg")});
    else
        QTRY_COMPARE(s.inTarget(0), QStringList());
    QTRY_VERIFY(QFile::exists(s.picture(QStringLiteral("p00.jpg"))) == (meaning == QLatin1String("undo")));
    QCOMPARE(s.inTarget(row), QStringList());
}

void TestKeyboardLayouts::badgeRule_data() {
    // The rule on what a key types, for keys the layouts above do not have.
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("shifted");
    QTest::addColumn<QString>("badge");
    QTest::addColumn<bool>("shiftTypes");
    QTest::newRow("a letter in upper case")
        << QStringLiteral("q") << QStringLiteral("Q") << QStringLiteral("Q") << false;
    QTest::newRow("a digit") << QStringLiteral("1") << QStringLiteral("!") << QStringLiteral("1") << false;
    QTest::newRow("a sign over a digit") << QStringLiteral("&") << QStringLiteral("1") << QStringLiteral("1") << true;
    QTest::newRow("an accented letter over a digit")
        << QStringLiteral("\u00E9") << QStringLiteral("2") << QStringLiteral("2") << true;
    QTest::newRow("a sign over a sign") << QStringLiteral(";") << QStringLiteral(":") << QStringLiteral(";") << false;
    QTest::newRow("no single upper case")
        << QStringLiteral("\u00DF") << QStringLiteral("?") << QStringLiteral("\u00DF") << false;
    QTest::newRow("a dead key: the US key") << QString() << QString() << QStringLiteral("Q") << false;
}

void TestKeyboardLayouts::badgeRule() {
    QFETCH(QString, plain);
    QFETCH(QString, shifted);
    QFETCH(QString, badge);
    QFETCH(bool, shiftTypes);
    const int row =
        plain == QLatin1String("1") || plain == QLatin1String("&") || plain == QStringLiteral("\u00E9") ? 0 : 10;
    std::array<KeyboardLayout::KeyCaps, KeyboardLayout::PlaceCount> caps;
    caps[size_t(row)] = {plain, shifted};
    const KeyboardLayout layout(QStringLiteral("test"), caps, true);
    QCOMPARE(layout.badge(row), badge);
    QCOMPARE(layout.shiftTypesBadge(row), shiftTypes);
    QCOMPARE(layout.badge(KeyboardLayout::PlaceCount), QString());
}

void TestKeyboardLayouts::layoutNamedByTheEnvironment() {
    // Where the platform gives no keymap (Wayland), the layout xkb itself would take: the first of those named.
    {
        EnvironmentOverride layout("XKB_DEFAULT_LAYOUT", "fr,us");
        EnvironmentOverride variant("XKB_DEFAULT_VARIANT", "");
        const std::optional<KeyboardLayout> named = keyboardLayoutOfSystem();
        QVERIFY(named);
        QCOMPARE(named->badge(10), QStringLiteral("A"));
        QVERIFY(named->shiftTypesBadge(0));
    }
    QVERIFY(!keyboardLayoutNamed(QStringLiteral("no-such-layout")));
}

void TestKeyboardLayouts::aGuessedLayoutLearnsFromTheKeys() {
    // Under Wayland the layout is the system's guess; the user's keyboard is French here, the guess US.
    LayoutSorting s(6);
    KeyboardLayoutWatch::instance()->use(keyboardLayoutNamed(QStringLiteral("us"))->asGuess());
    QCOMPARE(s.badges().mid(10, 2), (QStringList{QStringLiteral("Q"), QStringLiteral("W")}));
    // The key in Q's place types a: it files by its place, and its badge says A from now on.
    typeAtPlace(s.files(), 10, QStringLiteral("a"));
    QVERIFY(s.window.settle());
    QCOMPARE(s.inTarget(10), QStringList{QStringLiteral("p00.jpg")});
    QCOMPARE(s.badges().mid(10, 2), (QStringList{QStringLiteral("A"), QStringLiteral("W")}));
    // The first key types & alone and 1 with Shift: the badge shows 1, and Shift with it is no longer a choice.
    typeAtPlace(s.files(), 0, QStringLiteral("&"));
    typeAtPlace(s.files(), 0, QStringLiteral("1"), Qt::ShiftModifier);
    QVERIFY(s.window.settle());
    QCOMPARE(s.badges().at(0), QStringLiteral("1"));
    QVERIFY(currentKeyboardLayout().shiftTypesBadge(0));
    typeAtPlace(s.files(), 0, QStringLiteral("1"), Qt::ShiftModifier);
    QVERIFY(s.window.settle());
    QCOMPARE(s.mainWindow()->lastAction(), QStringLiteral("p03.jpg moved to T00"));
    // Ctrl types no character, and teaches nothing.
    typeAtPlace(s.files(), 11, QStringLiteral("\x1a"), Qt::ControlModifier);
    QCOMPARE(s.badges().at(11), QStringLiteral("W"));

    // A layout read from the keymap is no guess, and stays as it is.
    useLayout(QStringLiteral("de"));
    typeAtPlace(s.files(), 15, QStringLiteral("y"));
    QVERIFY(s.window.settle());
    QCOMPARE(s.badges().at(15), QStringLiteral("Z"));
}

QTEST_MAIN(TestKeyboardLayouts)
#include "tst_keyboard_layouts.moc"

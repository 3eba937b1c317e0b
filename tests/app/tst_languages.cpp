// The program in the user's language: its own texts and Qt's (the message boxes' standard buttons) from the
// translations built into it, English when none is asked for; a text a translation makes too long for its
// control is cut short, whole in the tool tip.

#include "app/translations.h"
#include "filesystem/test_hooks.h"
#include "filing/sorting_fixture.h"
#include "platform/fitted_text.h"
#include "platform/message_box.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

namespace {
/// The buttons of a real message box asking `buttons`, as the user sees them (without access-key marks),
/// sorted; answered by its escape button.
QStringList realBoxButtons(MessageButtons buttons) {
    // With no responder set and the abort switched off, messageBox() below opens a real box. The
    // guard turns the abort on again however the function is left; the responder stays empty.
    setMessageResponder({});
    setUnscriptedMessagesAbortForTest(false);
    const auto restore = qScopeGuard([] { setUnscriptedMessagesAbortForTest(true); });
    QStringList texts;
    // messageBox() returns only once the box is answered, so the buttons are read and the answer
    // is given from a timer running inside the box's own event loop.
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Null until the box is the active modal window; the timer then simply tries again on its
        // next tick.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stopped before the key is sent, so a further tick cannot add the same buttons to the
        // list twice.
        poll.stop();
        for (QAbstractButton* button : box->buttons())
            texts << button->text().remove(u'&');
        QTest::keyClick(box, Qt::Key_Escape);
    });
    poll.start();
    messageBox(QStringLiteral("?"), MessageIcon::Warning, buttons);
    // The order of a message box's buttons depends on the platform, so the texts are sorted and
    // expected lists must be in sorted order too: "Abbrechen", "Ja", "Nein".
    texts.sort();
    return texts;
}

// A menu that is not found gives an empty title, so the caller's comparison fails with a readable
// difference instead of a null pointer being followed.
QString menuTitle(const QWidget* window, const char* name) {
    const auto* menu = widget<QMenu>(window, name);
    return menu ? menu->title() : QString();
}
} // namespace

// Each test chooses its language with useLanguage() first and builds the window afterwards, since
// the language outlives any one window. The tests with a _data partner run once for each of its
// rows.
class TestLanguages : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void windowSpeaksTheLanguage_data();
    void windowSpeaksTheLanguage();
    void longTextIsCutWithItsToolTip();
    void dateLabelHasRoomForItsTranslation();
    void menusKeepTheirAccessKeysApart_data();
    void menusKeepTheirAccessKeysApart();
};

// Qt Test calls this after every test function and data row, also after a failed one, so no
// language leaks into the next.
void TestLanguages::cleanup() {
    useLanguage(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestLanguages::windowSpeaksTheLanguage_data() {
    QTest::addColumn<QLocale>("locale");
    // What useLanguage() returns for the locale: the name of the translation, such as "de", or an
    // empty string for English, whose texts need none.
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<QStringList>("menus");
    QTest::addColumn<QString>("fullScreen");
    // In the fixed order OK, Cancel, as the test looks each button up by name; qtButtons in
    // contrast is in sorted order, as realBoxButtons() returns it.
    QTest::addColumn<QStringList>("dialogButtons");
    QTest::addColumn<QStringList>("qtButtons");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("lastAction");
    QTest::addColumn<QString>("undo");
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << QString()
                             << QStringList{QStringLiteral("&File"), QStringLiteral("&Edit"), QStringLiteral("&View")}
                             << QStringLiteral("Sort &Full Screen")
                             << QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")}
                             << QStringList{QStringLiteral("Cancel"), QStringLiteral("No"), QStringLiteral("Yes")}
                             << QStringLiteral("Files Moved/Copied 1") << QStringLiteral("a.jpg moved to Cats")
                             << QStringLiteral("Undo Move of a.jpg to Cats");
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << QStringLiteral("de")
                            << QStringList{QStringLiteral("&Datei"), QStringLiteral("&Bearbeiten"),
                                           QStringLiteral("&Ansicht")}
                            << QStringLiteral("&Vollbild zum Sortieren")
                            << QStringList{QStringLiteral("OK"), QStringLiteral("Abbrechen")}
                            << QStringList{QStringLiteral("Abbrechen"), QStringLiteral("Ja"), QStringLiteral("Nein")}
                            << QStringLiteral("Dateien verschoben/kopiert: 1")
                            << QStringLiteral("a.jpg nach Cats verschoben")
                            << QStringLiteral("Rückgängig: Verschieben von a.jpg nach Cats");
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France) << QStringLiteral("fr")
                            << QStringList{QStringLiteral("&Fichier"), QStringLiteral("&Édition"),
                                           QStringLiteral("&Affichage")}
                            << QStringLiteral("Trier en &plein écran")
                            << QStringList{QStringLiteral("OK"), QStringLiteral("Annuler")}
                            << QStringList{QStringLiteral("Annuler"), QStringLiteral("Non"), QStringLiteral("Oui")}
                            << QStringLiteral("Fichiers déplacés/copiés\u00a0: 1")
                            << QStringLiteral("a.jpg déplacé vers Cats")
                            << QStringLiteral("Annuler\u00a0: Déplacement de a.jpg vers Cats");
    QTest::newRow("Spanish") << QLocale(QLocale::Spanish, QLocale::Spain) << QStringLiteral("es")
                             << QStringList{QStringLiteral("&Archivo"), QStringLiteral("&Editar"),
                                            QStringLiteral("&Ver")}
                             << QStringLiteral("Clasificar a &pantalla completa")
                             << QStringList{QStringLiteral("Aceptar"), QStringLiteral("Cancelar")}
                             << QStringList{QStringLiteral("Cancelar"), QStringLiteral("No"), QStringLiteral("Sí")}
                             << QStringLiteral("Archivos movidos/copiados: 1") << QStringLiteral("a.jpg movido a Cats")
                             << QStringLiteral("Deshacer: Mover a.jpg a Cats");
}

void TestLanguages::windowSpeaksTheLanguage() {
    QFETCH(QLocale, locale);
    QFETCH(QString, loaded);
    QFETCH(QStringList, menus);
    QFETCH(QString, fullScreen);
    QFETCH(QStringList, dialogButtons);
    QFETCH(QStringList, qtButtons);
    QFETCH(QString, status);
    QFETCH(QString, lastAction);
    QFETCH(QString, undo);
    // Chosen before the window is made, as main() does from the user's locale.
    QCOMPARE(useLanguage(locale), loaded);
    {
        // The inner block ends the window's life before realBoxButtons() clears the message
        // responder.
        sorting::Sorting s;
        MainWindow* window = s.mainWindow();
        QCOMPARE(
            (QStringList{menuTitle(window, "fileMenu"), menuTitle(window, "editMenu"), menuTitle(window, "viewMenu")}),
            menus);
        auto* sortFullScreen = widget<QAction>(window, "sortFullScreenAction");
        QCOMPARE(sortFullScreen->text(), fullScreen);
        QCOMPARE(sortFullScreen->shortcut(), QKeySequence(Qt::Key_F11));

        addTargetAction(window)->trigger();
        auto* dialog = openWindow<QDialog>("addTargetDialog");
        // QVERIFY leaves the test function on failure, so the lookups below never start from a
        // null dialog.
        QVERIFY(dialog);
        // Their words, without the access keys, which each translation chooses.
        QCOMPARE((QStringList{fullText(widget<QPushButton>(dialog, "okButton")).remove(u'&'),
                              fullText(widget<QPushButton>(dialog, "cancelButton")).remove(u'&')}),
                 dialogButtons);
        // Closed before the main window is used again for sorting.
        dialog->close();

        // One real move supplies the last three texts: a.jpg, the file at index 0, goes to Cats,
        // so the count is 1 and both the last action and the undo entry name that file and target.
        QVERIFY(s.showPictures({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
        const int cats = s.addTarget(QStringLiteral("Cats"), s.targetFolder(QStringLiteral("cats")));
        s.clickFile(0);
        s.doubleClickTarget(cats);
        QVERIFY(s.window.settle());
        // No message may have come up during the move; comparing with an empty list prints the
        // text of any that did.
        QCOMPARE(s.messages.texts(), QStringList());
        QCOMPARE(window->statusText(), status);
        QCOMPARE(window->lastAction(), lastAction);
        QCOMPARE(widget<QAction>(window, "undoAction")->text(), undo);
    }
    QCOMPARE(realBoxButtons(MessageButtons::YesNoCancel), qtButtons);
}

void TestLanguages::longTextIsCutWithItsToolTip() {
    QCOMPARE(useLanguage(QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("de"));
    sorting::Sorting s;
    QPushButton* button = deleteFileButton(s.mainWindow());
    QRadioButton* option = moveOption(s.mainWindow());
    // Wider than the first size gives them: cut short, the whole text first in the tool tip.
    // (Compared without the access key's "&", which each translation places.)
    QCOMPARE(fullText(button).remove(u'&'), QStringLiteral("Datei löschen"));
    // Ending in an ellipsis is not enough: the shown text must also be shorter than the full one,
    // or nothing was really cut.
    QVERIFY2(button->text().endsWith(u'…') && button->text().size() < fullText(button).size(),
             qPrintable(button->text()));
    // chopped(1) drops the ellipsis, and what is left must be the start of the full text: "Datei
    // l…" would leave "Datei l".
    QVERIFY(QStringLiteral("Datei löschen").startsWith(button->text().chopped(1).remove(u'&')));
    QCOMPARE(button->toolTip(), QStringLiteral("Datei löschen\nLöscht die ausgewählte Datei"));
    // A screen reader reads it whole.
    QCOMPARE(button->accessibleName(), QStringLiteral("Datei löschen"));
    QVERIFY2(option->text().endsWith(u'…'), qPrintable(option->text()));
    QCOMPARE(option->toolTip(),
             QStringLiteral("Verschieben\nWenn ausgewählt, werden Dateien in den Zielordner verschoben"));
    // Given room, the whole text is shown and the tool tip is the control's own again.
    button->resize(button->width() * 2, button->height());
    // No events are processed between the resize and these checks, so the text has to be fitted
    // again during the resize itself.
    QCOMPARE(button->text().remove(u'&'), QStringLiteral("Datei löschen"));
    QCOMPARE(button->toolTip(), QStringLiteral("Löscht die ausgewählte Datei"));
    // The accessible name is set only while the text is cut; once the button shows it whole, the
    // name is empty again.
    QCOMPARE(button->accessibleName(), QString());
    // A short text is left whole: the dialogs' OK.
    addTargetAction(s.mainWindow())->trigger();
    auto* dialog = openWindow<QDialog>("addTargetDialog");
    QVERIFY(dialog);
    QCOMPARE(widget<QPushButton>(dialog, "okButton")->text().remove(u'&'), QStringLiteral("OK"));
    // An uncut text adds nothing to the tool tip, so a button without a tip of its own keeps an
    // empty one.
    QCOMPARE(widget<QPushButton>(dialog, "okButton")->toolTip(), QString());
    dialog->close();
}

void TestLanguages::dateLabelHasRoomForItsTranslation() {
    // The status line's date keeps the room its longer form needs in the language shown, not in English.
    QCOMPARE(useLanguage(QLocale(QLocale::Spanish, QLocale::Spain)), QStringLiteral("es"));
    sorting::Sorting s;
    auto* date = widget<QLabel>(s.mainWindow(), "dateTakenLabel");
    QVERIFY(date);
    // Measured in the label's own font, as the width needed depends on it.
    const QFontMetrics metrics = date->fontMetrics();
    // Checks the premise first: were the Spanish form no wider than the English one, room reserved
    // for English would pass the next check too.
    QVERIFY(metrics.horizontalAdvance(QStringLiteral("Modificada el 0000-00-00 00:00:00")) >
            metrics.horizontalAdvance(QStringLiteral("Modified 0000-00-00 00:00:00")));
    QVERIFY2(date->minimumWidth() >= metrics.horizontalAdvance(QStringLiteral("Modificada el 0000-00-00 00:00:00")),
             qPrintable(QString::number(date->minimumWidth())));
}

// English has no row, because the test requires useLanguage() to return a translation's name and
// it returns an empty string for English.
void TestLanguages::menusKeepTheirAccessKeysApart_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France);
    QTest::newRow("Spanish") << QLocale(QLocale::Spanish, QLocale::Spain);
}

void TestLanguages::menusKeepTheirAccessKeysApart() {
    QFETCH(QLocale, locale);
    // Without a loaded translation the loop below would check the English menus and prove nothing
    // about this language.
    QVERIFY(!useLanguage(locale).isEmpty());
    sorting::Sorting s;
    // The menu bar's menus, and the items of each menu: Alt and a letter, then the letter, reach one each.
    QList<QList<QAction*>> groups{s.mainWindow()->menuBar()->actions()};
    // findChildren() searches the whole tree below the window, so nested menus are checked as
    // well.
    for (const QMenu* menu : s.mainWindow()->findChildren<QMenu*>())
        groups << menu->actions();
    for (const QList<QAction*>& group : groups) {
        // A new table for each group: a letter may be used again in another menu, but only once
        // within the same one.
        QHash<QKeySequence, QString> taken;
        for (const QAction* action : group) {
            // The mnemonic of "&Datei" is Alt+D. A text without a marked letter, such as a
            // separator's empty one, gives an empty sequence and is skipped; otherwise two such
            // items would count as sharing a key.
            const QKeySequence key = QKeySequence::mnemonic(action->text());
            if (key.isEmpty())
                continue;
            // The failure message names the item that took the key first, then the one that
            // repeats it, and the key.
            QVERIFY2(!taken.contains(key), qPrintable(QStringLiteral("\"%1\" and \"%2\" share %3")
                                                          .arg(taken.value(key), action->text(), key.toString())));
            taken.insert(key, action->text());
        }
    }
}

// Supplies main() with the QApplication that the widgets need, and runs the private slots as
// tests.
QTEST_MAIN(TestLanguages)
#include "tst_languages.moc"

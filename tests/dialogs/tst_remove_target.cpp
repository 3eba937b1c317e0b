// Removing targets with the Remove Target button and the Delete Target menu item, as the user does.

#include "registry/program_state.h"
#include "support/main_window_fixture.h"
#include "support/message_script.h"
#include "support/widgets.h"

#include <QAction>
#include <QListView>
#include <QPushButton>
#include <QTest>

namespace {
const QString NothingToRemove = QStringLiteral("There are no Targets to remove!");

// In table order, so a comparison of two lists also checks the positions.
QStringList names(const TargetTable& targets) {
    QStringList result;
    for (int i = 0; i < targets.count(); ++i)
        result.append(targets.name(i));
    return result;
}
} // namespace

class TestRemoveTarget : public QObject {
    Q_OBJECT
private slots:
    void remove_data();
    void remove();
    void folderGoesWithItsName();
};

// In both selection columns -1 stands for no selection. The button selects a neighbour of the
// removed target, the menu leaves nothing selected; and the button alone warns when it has just
// removed the last target.
void TestRemoveTarget::remove_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("byMenu");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("selectedAfter");
    QTest::addColumn<int>("warnings");

    const QStringList abc{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    const QStringList ac{QStringLiteral("A"), QStringLiteral("C")};
    const QStringList one{QStringLiteral("A")};
    QTest::newRow("button, middle selected: the one before is selected") << abc << 1 << false << ac << 0 << 0;
    QTest::newRow("button, first selected: the new first is selected")
        << abc << 0 << false << QStringList{QStringLiteral("B"), QStringLiteral("C")} << 0 << 0;
    QTest::newRow("button, last selected") << abc << 2 << false << QStringList{abc[0], abc[1]} << 1 << 0;
    QTest::newRow("button, only target: warned once after emptying") << one << 0 << false << QStringList{} << -1 << 1;
    QTest::newRow("menu, only target: no warning") << one << 0 << true << QStringList{} << -1 << 0;
    QTest::newRow("button, empty list") << QStringList{} << -1 << false << QStringList{} << -1 << 1;
    QTest::newRow("menu, empty list") << QStringList{} << -1 << true << QStringList{} << -1 << 1;
    QTest::newRow("button, none selected: nothing happens") << abc << -1 << false << abc << -1 << 0;
    QTest::newRow("menu, none selected: nothing happens") << abc << -1 << true << abc << -1 << 0;
    QTest::newRow("menu, middle selected: nothing selected after") << abc << 1 << true << ac << -1 << 0;
}

void TestRemoveTarget::remove() {
    QFETCH(QStringList, before);
    QFETCH(int, selected);
    QFETCH(bool, byMenu);
    QFETCH(QStringList, after);
    QFETCH(int, selectedAfter);
    QFETCH(int, warnings);

    MainWindowFixture f;
    TargetTable& targets = f.state->targets;
    for (const QString& name : before)
        QVERIFY(targets.append(name));
    // With -1 no row is clicked, which counts on append() leaving the selection alone; the check
    // below makes sure of it.
    if (selected >= 0) {
        // Selected the way the user does it, by a click in the target list.
        const QRect row = targetList(f.mainWindow)->visualRect(targets.index(selected));
        QTest::mouseClick(targetList(f.mainWindow)->viewport(), Qt::LeftButton, {}, row.center());
    }
    QCOMPARE(targets.selected(), selected);

    MessageScript messages;
    // Lines up as many answers as the row expects warnings, which may be none.
    messages.answer(MessageAnswer::Ok, warnings);
    if (byMenu)
        removeTargetAction(f.mainWindow)->trigger();
    else
        QTest::mouseClick(removeTargetButton(f.mainWindow), Qt::LeftButton);

    QCOMPARE(names(targets), after);
    QCOMPARE(targets.selected(), selectedAfter);
    // The view keeps a selection of its own beside the table's, and the two must agree after the
    // removal.
    const QModelIndexList shown = targetList(f.mainWindow)->selectionModel()->selectedRows();
    QCOMPARE(shown.isEmpty() ? -1 : shown.first().row(), selectedAfter);
    // The list holds the text `warnings` times, so with 0 it is empty and a message of whatever
    // kind fails the row.
    QCOMPARE(messages.texts(), QStringList(warnings, NothingToRemove));
    for (const MessageRequest& box : messages.shown())
        QCOMPARE(box.icon, MessageIcon::Warning);
}

// Names and folders are set by separate calls, so a removal has to move both. Removing A from A,
// B, C must bring /pics/b to slot 0 and /pics/c to slot 1.
void TestRemoveTarget::folderGoesWithItsName() {
    MainWindowFixture f;
    TargetTable& targets = f.state->targets;
    const QStringList folders{QStringLiteral("/pics/a"), QStringLiteral("/pics/b"), QStringLiteral("/pics/c")};
    for (int i = 0; i < 3; ++i) {
        // Counts up from the letter A, giving A, B and C.
        targets.append(QString(QChar(u'A' + i)));
        targets.setSlot(i, folders[i]);
    }
    // Selected through the table and not by a click, as the way of selecting is not what is tested
    // here.
    targets.select(0);
    QTest::mouseClick(removeTargetButton(f.mainWindow), Qt::LeftButton);
    QCOMPARE(names(targets), (QStringList{QStringLiteral("B"), QStringLiteral("C")}));
    QCOMPARE(targets.slot(0), FolderSlot(folders[1]));
    QCOMPARE(targets.slot(1), FolderSlot(folders[2]));
    // The slot left free at the end is emptied. Otherwise /pics/c would stay there and pair with
    // the next name added at position 2.
    QCOMPARE(targets.slot(2), FolderSlot());
}

QTEST_MAIN(TestRemoveTarget)
#include "tst_remove_target.moc"

// The target table: names, selection and folder slots, and the model signals that let the target list
// follow it.

#include "registry/target_table.h"
#include "table_text.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <climits>
#include <functional>
#include <memory>

namespace {

// Void, since a failing QVERIFY leaves the function it stands in with a plain return.
void fill(TargetTable& table, const QStringList& names) {
    for (const QString& name : names)
        QVERIFY(table.append(name));
}

// Every signal the table sends, so a test can check that a failing call sent none.
struct AllSignals {
    // The spies count from construction on, so the object is made after the table has been set up;
    // signals from the set-up then do not enter total().
    explicit AllSignals(TargetTable& table)
        : rowsInserted(&table, &QAbstractItemModel::rowsInserted),
          rowsRemoved(&table, &QAbstractItemModel::rowsRemoved), dataChanged(&table, &QAbstractItemModel::dataChanged),
          modelReset(&table, &QAbstractItemModel::modelReset),
          layoutChanged(&table, &QAbstractItemModel::layoutChanged),
          selectedChanged(&table, &TargetTable::selectedChanged) {}
    int total() const {
        return int(rowsInserted.size() + rowsRemoved.size() + dataChanged.size() + modelReset.size() +
                   layoutChanged.size() + selectedChanged.size());
    }
    QSignalSpy rowsInserted, rowsRemoved, dataChanged, modelReset, layoutChanged, selectedChanged;
};

} // namespace

class TestTargetTable : public QObject {
    Q_OBJECT
private slots:
    void freshTableIsEmpty();
    void namesAndSlotsOutsideTheListReadEmpty();
    void appendAddsAtTheEndAndKeepsSlotsAndSelection();
    void setNameReplacesOrAppends();
    void twentySixthNameIsRefused();
    void removalMovesLaterFoldersUp_data();
    void removalMovesLaterFoldersUp();
    void selectionFollowsRemoval_data();
    void selectionFollowsRemoval();
    void selectEmitsOnlyOnChange();
    void positionsOutsideTheListFail_data();
    void positionsOutsideTheListFail();
    void modelSignalsFollowEveryChange();
};

void TestTargetTable::freshTableIsEmpty() {
    TargetTable table;
    QCOMPARE(table.count(), 0);
    QCOMPARE(table.rowCount(), 0);
    QCOMPARE(table.name(0), QString());
    QCOMPARE(table.selected(), -1);
    QCOMPARE(slotTexts(table), slotsStartingWith({}));
}

void TestTargetTable::namesAndSlotsOutsideTheListReadEmpty() {
    TargetTable table;
    fill(table, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    // The targets file writer reads every position up to 24 whatever the count.
    QCOMPARE(table.name(3), QString());
    QCOMPARE(table.name(24), QString());
    QCOMPARE(table.name(-1), QString());
    QCOMPARE(table.slot(-1), FolderSlot());
    // Slots exist for positions 0 to MaxTargets - 1 whatever the number of names; outside them the
    // read gives the same value as a slot that was not set.
    QCOMPARE(table.slot(MaxTargets), FolderSlot());
    QCOMPARE(slotText(table.slot(0)), QString());
}

void TestTargetTable::appendAddsAtTheEndAndKeepsSlotsAndSelection() {
    TargetTable table;
    QVERIFY(table.append(QStringLiteral("Cats")));
    QCOMPARE(table.count(), 1);
    QCOMPARE(table.slot(0), FolderSlot());

    // One name exists here, yet slot 1 can be written: setSlot() is bound by MaxTargets and not by
    // count().
    QVERIFY(table.setSlot(1, QStringLiteral("/pics/dogs")));
    QVERIFY(table.select(0));
    // A null name is a row like any other: the count goes to 2, and the folder waiting in slot 1
    // now belongs to it.
    QVERIFY(table.append(QString()));
    QCOMPARE(names(table), QStringList({QStringLiteral("Cats"), QString()}));
    QCOMPARE(table.selected(), 0);
    // The slot was written before its name existed; pairing is by position only.
    QCOMPARE(table.slot(1), FolderSlot(QStringLiteral("/pics/dogs")));
}

void TestTargetTable::setNameReplacesOrAppends() {
    TargetTable table;
    // A position equal to the count appends, one below it replaces. Setting the last name to an
    // empty text keeps its row, so the list does not shrink.
    QVERIFY(table.setName(0, QStringLiteral("A")));
    QVERIFY(table.setName(1, QStringLiteral("B")));
    QVERIFY(table.setName(0, QStringLiteral("Z")));
    QVERIFY(table.setName(1, QString()));
    QCOMPARE(names(table), QStringList({QStringLiteral("Z"), QString()}));
}

void TestTargetTable::twentySixthNameIsRefused() {
    TargetTable table;
    for (int i = 0; i < MaxTargets; ++i)
        QVERIFY(table.append(QString::number(i)));
    AllSignals spy(table);
    QVERIFY(!table.append(QStringLiteral("extra")));
    // Position MaxTargets equals the count here, which would otherwise mean append; a full table
    // refuses it in the same way as append() and sends no signal.
    QVERIFY(!table.setName(MaxTargets, QStringLiteral("extra")));
    QCOMPARE(table.count(), MaxTargets);
    QCOMPARE(spy.total(), 0);
    QVERIFY(table.setName(MaxTargets - 1, QStringLiteral("last")));
    QCOMPARE(table.name(MaxTargets - 1), QStringLiteral("last"));
}

// slotsBefore holds plain paths, slotsAfter the text form of slotTexts(): a path in quotes, "" for
// a slot set to an empty path and - for an unset one. Names are N plus the position, so removing 0
// of three leaves N1 and N2 with the folders /b and /c.
void TestTargetTable::removalMovesLaterFoldersUp_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("slotsBefore"); // set on slots 0.., "-" leaves a slot unset
    QTest::addColumn<int>("removed");
    QTest::addColumn<QStringList>("namesAfter");
    QTest::addColumn<QStringList>("slotsAfter");
    const QString u = QStringLiteral("-");
    const QString e = QStringLiteral("\"\"");
    QTest::newRow("first") << 3 << QStringList{"/a", "/b", "/c"} << 0 << QStringList{"N1", "N2"}
                           << QStringList{"\"/b\"", "\"/c\""};
    QTest::newRow("middle") << 3 << QStringList{"/a", "/b", "/c"} << 1 << QStringList{"N0", "N2"}
                            << QStringList{"\"/a\"", "\"/c\""};
    QTest::newRow("last") << 3 << QStringList{"/a", "/b", "/c"} << 2 << QStringList{"N0", "N1"}
                          << QStringList{"\"/a\"", "\"/b\""};
    // Unset and empty slots keep what they are as they move.
    QTest::newRow("unset and empty") << 4 << QStringList{"/a", u, "", "/d"} << 0 << QStringList{"N1", "N2", "N3"}
                                     << QStringList{u, e, "\"/d\""};
    // Folders beyond the last name (a file may hold them) move up too.
    QTest::newRow("folders beyond names") << 2 << QStringList{"/a", "/b", "/c", "/d"} << 0 << QStringList{"N1"}
                                          << QStringList{"\"/b\"", "\"/c\"", "\"/d\""};
    QStringList all, allButFirst, namesButFirst;
    for (int k = 0; k < MaxTargets; ++k) {
        all << QStringLiteral("/f") + QString::number(k);
        // Position 0 is the one removed, so it is missing from the expected lists: 24 names, N1 to
        // N24, and 24 folders, /f1 to /f24, remain, and nothing moves into the last slot.
        if (k > 0) {
            allButFirst << u'"' + all.last() + u'"';
            namesButFirst << QStringLiteral("N") + QString::number(k);
        }
    }
    QTest::newRow("full table, slot 24 becomes unset") << MaxTargets << all << 0 << namesButFirst << allButFirst;
}

void TestTargetTable::removalMovesLaterFoldersUp() {
    QFETCH(int, count);
    QFETCH(QStringList, slotsBefore);
    QFETCH(int, removed);
    QFETCH(QStringList, namesAfter);
    QFETCH(QStringList, slotsAfter);
    TargetTable table;
    for (int i = 0; i < count; ++i)
        QVERIFY(table.append(QStringLiteral("N") + QString::number(i)));
    // An empty text is passed to setSlot() and only - is skipped; the two must stay different
    // after the move.
    for (int k = 0; k < slotsBefore.size(); ++k)
        if (slotsBefore[k] != QStringLiteral("-"))
            QVERIFY(table.setSlot(k, slotsBefore[k]));

    QVERIFY(table.removeAt(removed));
    QCOMPARE(names(table), namesAfter);
    QCOMPARE(slotTexts(table), slotsStartingWith(slotsAfter));
}

void TestTargetTable::selectionFollowsRemoval_data() {
    QTest::addColumn<int>("selectedBefore");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("selectedAfter");
    QTest::addColumn<bool>("announced");
    // On the names A, B, C, D.
    QTest::newRow("before the selection") << 2 << 0 << 1 << true;
    // Position 3 becomes 2 when 2 goes: the same name one row up, and the new position is
    // announced. Removing a row behind the selection leaves the number as it was, so nothing is
    // sent.
    QTest::newRow("just before the selection") << 3 << 2 << 2 << true;
    // The selection is not passed on to a neighbour: removing the selected row leaves none
    // selected.
    QTest::newRow("the selection") << 1 << 1 << -1 << true;
    QTest::newRow("the selected last name") << 3 << 3 << -1 << true;
    QTest::newRow("after the selection") << 1 << 3 << 1 << false;
    QTest::newRow("nothing selected") << -1 << 0 << -1 << false;
}

// Checks the state at the moment each signal arrives, not just at the end. With C selected at 2
// and A removed, a listener to rowsRemoved must already find selected() at 1: were it still 2,
// name(2) would be D. So removeAt() has to adjust the selection before it ends the row removal.
void TestTargetTable::selectionFollowsRemoval() {
    QFETCH(int, selectedBefore);
    QFETCH(int, removed);
    QFETCH(int, selectedAfter);
    QFETCH(bool, announced);
    TargetTable table;
    fill(table, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    QVERIFY(table.select(selectedBefore));
    // Taken before the removal, while selectedBefore still points at that name; empty when nothing
    // is to be selected afterwards.
    const QString selectedName = selectedAfter >= 0 ? table.name(selectedBefore) : QString();

    // Whoever listens, to the rows or to the selection, sees the selection on the same name as before.
    QStringList seen;
    connect(&table, &TargetTable::selectedChanged, this,
            [&](int position) { seen << QStringLiteral("selected:") + table.name(position); });
    connect(&table, &QAbstractItemModel::rowsRemoved, this,
            [&] { seen << QStringLiteral("removed:") + table.name(table.selected()); });

    QSignalSpy selectedChanged(&table, &TargetTable::selectedChanged);
    QVERIFY(table.removeAt(removed));
    QCOMPARE(table.selected(), selectedAfter);
    QCOMPARE(table.name(table.selected()), selectedName);
    QCOMPARE(selectedChanged.size(), announced ? 1 : 0);
    if (announced)
        QCOMPARE(selectedChanged.at(0).at(0).toInt(), selectedAfter);
    // The colon is part of the check: with no selection the expected name is empty, and every text
    // ends with an empty one, whereas "removed:B" does not end with a colon.
    for (const QString& event : seen)
        QVERIFY2(event.endsWith(u':' + selectedName), qPrintable(event));
}

// All five calls succeed but three change something: -1 on a fresh table and the second 1 are
// repeats and stay silent.
void TestTargetTable::selectEmitsOnlyOnChange() {
    TargetTable table;
    fill(table, {QStringLiteral("A"), QStringLiteral("B")});
    QSignalSpy spy(&table, &TargetTable::selectedChanged);
    QVERIFY(table.select(-1));
    QVERIFY(table.select(1));
    QVERIFY(table.select(1));
    QVERIFY(table.select(0));
    QVERIFY(table.select(-1));
    QCOMPARE(spy.size(), 3);
    QCOMPARE(spy.at(0).at(0).toInt(), 1);
    QCOMPARE(spy.at(1).at(0).toInt(), 0);
    QCOMPARE(spy.at(2).at(0).toInt(), -1);
}

void TestTargetTable::positionsOutsideTheListFail_data() {
    QTest::addColumn<std::function<bool(TargetTable&)>>("operation");
    // On the names A, B, C with B selected.
    const QList<int> outside = {-1, 4, MaxTargets, INT_MAX, INT_MIN};
    // Position 3 is left out of the list because setName(3) on three names appends; for removeAt()
    // it is a failure and gets its own row below. The extreme integers catch a range check that
    // computes with the position and overflows.
    for (int i : outside) {
        const QByteArray at = QByteArray::number(i);
        QTest::newRow(QByteArray("setName " + at).constData())
            << std::function<bool(TargetTable&)>([i](TargetTable& t) { return t.setName(i, QStringLiteral("X")); });
        QTest::newRow(QByteArray("removeAt " + at).constData())
            << std::function<bool(TargetTable&)>([i](TargetTable& t) { return t.removeAt(i); });
    }
    QTest::newRow("removeAt 3 (count)") << std::function<bool(TargetTable&)>(
        [](TargetTable& t) { return t.removeAt(3); });
    // -1 is not among these: select(-1) is valid and clears the selection.
    for (int i : {-2, 3, 4, MaxTargets, INT_MAX, INT_MIN})
        QTest::newRow(QByteArray("select " + QByteArray::number(i)).constData())
            << std::function<bool(TargetTable&)>([i](TargetTable& t) { return t.select(i); });
    // 3 and 4 are missing here, as slots reach up to MaxTargets - 1, beyond the names.
    for (int k : {-1, MaxTargets, INT_MAX, INT_MIN})
        QTest::newRow(QByteArray("setSlot " + QByteArray::number(k)).constData())
            << std::function<bool(TargetTable&)>([k](TargetTable& t) { return t.setSlot(k, QStringLiteral("/x")); });
}

void TestTargetTable::positionsOutsideTheListFail() {
    QFETCH(std::function<bool(TargetTable&)>, operation);
    TargetTable table;
    fill(table, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    // Every slot gets a distinct folder, so a refused call that moved or cleared just one would
    // show in the comparison.
    for (int k = 0; k < MaxTargets; ++k)
        QVERIFY(table.setSlot(k, QStringLiteral("/f") + QString::number(k)));
    QVERIFY(table.select(1));
    const QStringList namesBefore = names(table);
    const QStringList slotsBefore = slotTexts(table);

    AllSignals spy(table);
    QVERIFY(!operation(table));
    QCOMPARE(names(table), namesBefore);
    QCOMPARE(slotTexts(table), slotsBefore);
    QCOMPARE(table.selected(), 1);
    QCOMPARE(spy.total(), 0);
}

void TestTargetTable::modelSignalsFollowEveryChange() {
    TargetTable table;
    // The tester checks every signal against the rows the model reports before and after it.
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(&table, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&table, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&table, &QAbstractItemModel::dataChanged);

    fill(table, {QStringLiteral("A"), QStringLiteral("B")});
    QVERIFY(table.setName(2, QStringLiteral("C")));
    QCOMPARE(inserted.size(), 3);
    // Arguments 1 and 2 of rowsInserted and rowsRemoved are the first and last row; here one row,
    // number 2.
    QCOMPARE(inserted.at(2).at(1).toInt(), 2);
    QCOMPARE(inserted.at(2).at(2).toInt(), 2);

    QVERIFY(table.setName(1, QStringLiteral("Bee")));
    // A rename is announced for the one row alone: the top left and the bottom right index are
    // both row 1.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 1);
    QCOMPARE(changed.at(0).at(1).value<QModelIndex>().row(), 1);
    QCOMPARE(table.index(1).data().toString(), QStringLiteral("Bee"));
    QCOMPARE(table.index(1).data(Qt::EditRole).toString(), QStringLiteral("Bee"));

    QVERIFY(table.removeAt(0));
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.at(0).at(1).toInt(), 0);
    QCOMPARE(removed.at(0).at(2).toInt(), 0);
    QCOMPARE(table.rowCount(), 2);
    QCOMPARE(table.index(0).data().toString(), QStringLiteral("Bee"));
    // A row has no children, which a flat list model must report when asked with a valid parent.
    QCOMPARE(table.rowCount(table.index(0)), 0);
}

QTEST_GUILESS_MAIN(TestTargetTable)
#include "tst_target_table.moc"

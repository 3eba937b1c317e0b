// The goals the two tables of figures state, README.md's and bench/README.md's, are the benchmark's own
// (bench_goals.h): every scenario once, none more, each with the goal the benchmark judges it by; and README.md's
// "met" agrees with the figure beside it.

#include "bench_goals.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTest>

namespace {
// What one table row says about a scenario. Each test fills a map from scenario key to StatedGoal,
// which compareWithBenchmark() then holds against scenarioGoals. Left at its defaults it stands
// for a row that states no goal, and the limit then means nothing.
struct StatedGoal {
    Goal goal = Goal::None;
    double limit = 0;
};

// Words for the failure messages, used for both sides of a mismatch so that they read alike:
// DeltaAtMost with 30 gives "difference <= +30".
QString describe(Goal goal, double limit) {
    switch (goal) {
    case Goal::RatioAtMost:
        return QStringLiteral("ratio <= %1").arg(limit);
    case Goal::DeltaAtMost:
        return QStringLiteral("difference <= +%1").arg(limit);
    case Goal::ShareAtLeast:
        return QStringLiteral("share >= %1").arg(limit);
    case Goal::None:
        break;
    }
    return QStringLiteral("no goal");
}

/// The rows of the first table in `path` whose header row starts with `header`, each split into its cells.
QList<QStringList> tableRows(const QString& path, const QString& header) {
    QFile file(path);
    // A file that cannot be opened looks the same as one without the table; both callers fail on
    // an empty result.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    QList<QStringList> rows;
    qsizetype i = 0;
    // Without a matching header i stops at lines.size(), and the loop below, starting two further
    // on, adds nothing.
    while (i < lines.size() && !lines[i].startsWith(header))
        ++i;
    // The header, then the line under it.
    for (i += 2; i < lines.size() && lines[i].startsWith(u'|'); ++i) {
        // "| a | b |" splits into an empty piece, a, b and another empty piece, so the outer two
        // are dropped. A row without its closing bar loses its last real cell here and then fails
        // the caller's column count.
        QStringList cells = lines[i].split(u'|');
        cells.removeFirst();
        cells.removeLast();
        for (QString& cell : cells)
            cell = cell.trimmed();
        rows.append(cells);
    }
    return rows;
}

// Strips the backticks, so a key written as code in the table matches the plain key in
// scenarioGoals.
QString keyOf(const QString& cell) {
    QString key = cell;
    return key.remove(u'`');
}
} // namespace

class TestBenchGoals : public QObject {
    Q_OBJECT
private slots:
    void readmeStatesTheBenchmarksGoals();
    void benchReadmeStatesTheBenchmarksGoals();

private:
    void compareWithBenchmark(const QString& file, const QMap<QString, StatedGoal>& stated);
};

void TestBenchGoals::compareWithBenchmark(const QString& file, const QMap<QString, StatedGoal>& stated) {
    QStringList missing, unknown = stated.keys();
    // Each key found is struck off, so what remains in unknown afterwards is stated in the file
    // only. A key twice in scenarioGoals would be gone the second time and be reported as missing.
    for (const ScenarioGoal& g : scenarioGoals)
        if (unknown.removeAll(QString::fromUtf8(g.key)) == 0)
            missing << QString::fromUtf8(g.key);
    QVERIFY2(missing.isEmpty(), qPrintable(file + QStringLiteral(" does not list ") + missing.join(u' ')));
    QVERIFY2(unknown.isEmpty(),
             qPrintable(file + QStringLiteral(" lists what the benchmark does not run: ") + unknown.join(u' ')));
    // Mismatches are gathered first, so one run names them all. Every key is known to be present
    // by now, so value() does not fall back to its default.
    QStringList differ;
    for (const ScenarioGoal& g : scenarioGoals) {
        const StatedGoal s = stated.value(QString::fromUtf8(g.key));
        // The limit counts only where there is a goal, and is compared with a relative tolerance.
        if (s.goal != g.goal || (g.goal != Goal::None && !qFuzzyCompare(s.limit, g.limit)))
            differ << QStringLiteral("%1: %2 says %3, the benchmark %4")
                          .arg(QString::fromUtf8(g.key), file, describe(s.goal, s.limit), describe(g.goal, g.limit));
    }
    QVERIFY2(differ.isEmpty(), qPrintable(differ.join(QStringLiteral("; "))));
}

void TestBenchGoals::readmeStatesTheBenchmarksGoals() {
    // | key | scenario | ratio | Pictosort | baseline | goal |, the goal as "≤ 0.05, met", "≤ +30 MB, met",
    // "≥ 0.9, met" (a share) or "—".
    const QList<QStringList> rows =
        tableRows(QStringLiteral(PICTOSORT_SOURCE_DIR "/README.md"), QStringLiteral("| key | scenario | ratio |"));
    QVERIFY2(!rows.isEmpty(), "README.md has no table of figures with a key column");
    // "≤ +30 MB, met" is captured as "≤", "+", "30", " MB" and "met".
    const QRegularExpression goalText(QStringLiteral("^(≤|≥) (\\+?)([0-9.]+)( MB)?, (met|not met)$"));
    // Takes only the leading number, so a unit after it is ignored.
    const QRegularExpression figureText(QStringLiteral("^([+-]?[0-9.]+)"));
    QMap<QString, StatedGoal> stated;
    for (const QStringList& row : rows) {
        // Must come before any cell is read by index; a failed check leaves the test.
        QCOMPARE(row.size(), 6);
        const QString key = keyOf(row[0]);
        // Inserting a key again would replace the earlier goal and hide a contradiction between
        // the two rows.
        QVERIFY2(!stated.contains(key), qPrintable(key + QStringLiteral(" is in README.md's table twice")));
        StatedGoal goal;
        // A dash keeps the default goal, and the row's figure is not checked.
        if (row[5] != QStringLiteral("—")) {
            const QRegularExpressionMatch match = goalText.match(row[5]);
            QVERIFY2(match.hasMatch(), qPrintable(key + QStringLiteral(": a goal of \"") + row[5] + u'"'));
            const bool atLeast = match.captured(1) == QStringLiteral("≥");
            const bool delta = !match.captured(2).isEmpty();
            // The plus sign and the unit go together: "≤ 30 MB" and "≤ +30" both fail.
            QCOMPARE(match.captured(4).isEmpty(), !delta);
            QVERIFY2(!(atLeast && delta), qPrintable(key + QStringLiteral(": a share is no difference")));
            goal = {atLeast ? Goal::ShareAtLeast
                    : delta ? Goal::DeltaAtMost
                            : Goal::RatioAtMost,
                    match.captured(3).toDouble()};
            const QRegularExpressionMatch figure = figureText.match(row[2]);
            QVERIFY2(figure.hasMatch(), qPrintable(key + QStringLiteral(": a figure of \"") + row[2] + u'"'));
            const double value = figure.captured(1).toDouble();
            // The limit itself counts as met: 0.05 passes "≤ 0.05", while 0.88 misses "≥ 0.9".
            const bool met = atLeast ? value >= goal.limit : value <= goal.limit;
            // Checked both ways, so "not met" beside a figure that reaches its goal fails too.
            QVERIFY2(met == (match.captured(5) == QStringLiteral("met")),
                     qPrintable(key + QStringLiteral(": ") + row[2] + QStringLiteral(" is said to be ") +
                                match.captured(5) + QStringLiteral(" against ") + row[5]));
        }
        stated.insert(key, goal);
    }
    compareWithBenchmark(QStringLiteral("README.md"), stated);
}

void TestBenchGoals::benchReadmeStatesTheBenchmarksGoals() {
    // | key | scenario (A) | baseline (B) | goal |, a row for one key or more, the goal as "ratio ≤ 0.15",
    // "difference ≤ +30 MB", "share ≥ 0.9" or "none".
    const QList<QStringList> rows =
        tableRows(QStringLiteral(PICTOSORT_SOURCE_DIR "/bench/README.md"), QStringLiteral("| key | scenario (A) |"));
    QVERIFY2(!rows.isEmpty(), "bench/README.md has no table of scenarios");
    // At most one of captures 2 to 4 is filled, and that one decides the kind of goal below;
    // "none" fills none of them and leaves the default.
    const QRegularExpression goalText(
        QStringLiteral("^(ratio ≤ ([0-9.]+)|difference ≤ \\+([0-9.]+) MB|share ≥ ([0-9.]+)|none)$"));
    const QRegularExpression keyText(QStringLiteral("`([a-z0-9_]+)`"));
    QMap<QString, StatedGoal> stated;
    for (const QStringList& row : rows) {
        QCOMPARE(row.size(), 4);
        const QRegularExpressionMatch match = goalText.match(row[3]);
        QVERIFY2(match.hasMatch(), qPrintable(row[0] + QStringLiteral(": a goal of \"") + row[3] + u'"'));
        StatedGoal goal;
        if (!match.captured(2).isEmpty())
            goal = {Goal::RatioAtMost, match.captured(2).toDouble()};
        else if (!match.captured(3).isEmpty())
            goal = {Goal::DeltaAtMost, match.captured(3).toDouble()};
        else if (!match.captured(4).isEmpty())
            goal = {Goal::ShareAtLeast, match.captured(4).toDouble()};
        QRegularExpressionMatchIterator keys = keyText.globalMatch(row[0]);
        QVERIFY2(keys.hasNext(), qPrintable(QStringLiteral("a row without a key: ") + row[0]));
        // Every key in the cell gets the row's goal, and text between the backticked keys is
        // skipped.
        while (keys.hasNext()) {
            const QString key = keys.next().captured(1);
            QVERIFY2(!stated.contains(key), qPrintable(key + QStringLiteral(" is in bench/README.md's table twice")));
            stated.insert(key, goal);
        }
    }
    compareWithBenchmark(QStringLiteral("bench/README.md"), stated);
}

// Runs the tests without creating an application object; they only read files and match text.
QTEST_APPLESS_MAIN(TestBenchGoals)
#include "tst_bench_goals.moc"

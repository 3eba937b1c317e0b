/*
 * Runs a scenario and its baseline in pairs, reduces the pairs to medians and ranges, and judges
 * those against the scenario's goal. A Scenario takes its unit, goal and limit from scenarioGoals
 * and travels inside the Figures, so a result can be judged and printed without looking anything
 * up again. runPairs() fills the Figures, or unavailable() does when a run fails. The table line
 * and the JSON object both take their verdict from met(), so the two agree.
 */
#include "bench_harness.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Keys are unique by use: the first match wins. qFatal() does not return, which is why no value
// follows it. The constants in bench_main.cpp call this during static initialisation, so a key
// without a goal stops the program before any input is made.
Scenario scenarioNamed(const char* key) {
    for (const ScenarioGoal& g : scenarioGoals)
        if (std::strcmp(g.key, key) == 0)
            return {QString::fromUtf8(g.key), QString::fromUtf8(g.unit), g.goal, g.limit};
    qFatal("pictosort_bench: no goal for the scenario %s in bench_goals.h", key);
}

QStringList scenarioKeys() {
    QStringList keys;
    for (const ScenarioGoal& g : scenarioGoals)
        keys << QString::fromUtf8(g.key);
    return keys;
}

// Takes its own copy to sort, so the caller's vector stays in the order of the pairs. {9, 1, 4}
// gives 4, and {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5.
double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// False also for a scenario that did not run or has no goal, so callers handle those two cases
// before they show a verdict.
bool Figures::met() const {
    if (!available || scenario.goal == Goal::None)
        return false;
    // A share has a lower bound, and the limits below are upper bounds; a figure equal to its
    // limit passes either way.
    if (scenario.goal == Goal::ShareAtLeast)
        return ratioMedian >= scenario.limit;
    const double figure = scenario.goal == Goal::RatioAtMost ? ratioMedian : deltaMedian;
    return figure <= scenario.limit;
}

QJsonObject Figures::toJson() const {
    QJsonObject o;
    o[QStringLiteral("available")] = available;
    if (!available) {
        o[QStringLiteral("note")] = note;
        return o;
    }
    o[QStringLiteral("ratio_median")] = ratioMedian;
    o[QStringLiteral("ratio_min")] = ratioMin;
    o[QStringLiteral("ratio_max")] = ratioMax;
    o[QStringLiteral("pairs")] = pairs;
    // The unit is part of the key: "ms" gives "ms" and "baseline_ms", and further down
    // "delta_ms_median".
    o[scenario.unit] = scenarioMedian;
    o[QStringLiteral("baseline_") + scenario.unit] = baselineMedian;
    // Returns before "goal_met" is written, since met() would report false for a goal that does
    // not exist.
    if (scenario.goal == Goal::None) {
        o[QStringLiteral("reference_only")] = true;
        return o;
    }
    if (scenario.goal == Goal::DeltaAtMost) {
        o[QStringLiteral("delta_") + scenario.unit + QStringLiteral("_median")] = deltaMedian;
        o[QStringLiteral("delta_") + scenario.unit + QStringLiteral("_min")] = deltaMin;
        o[QStringLiteral("delta_") + scenario.unit + QStringLiteral("_max")] = deltaMax;
        o[QStringLiteral("goal_delta_at_most")] = scenario.limit;
    } else if (scenario.goal == Goal::ShareAtLeast) {
        o[QStringLiteral("goal_share_at_least")] = scenario.limit;
    } else {
        o[QStringLiteral("goal_ratio_at_most")] = scenario.limit;
    }
    o[QStringLiteral("goal_met")] = met();
    return o;
}

Figures unavailable(const Scenario& scenario, const QString& why) {
    Figures f;
    f.scenario = scenario;
    f.note = why;
    return f;
}

// `pairs` must be at least 1, because the minimum and maximum below are read from vectors that
// would otherwise be empty; parseOptions() turns smaller values away.
Figures runPairs(const Scenario& scenario, const Run& measured, const Run& baseline, int pairs, int warmups) {
    std::vector<double> a, b, ratios, deltas;
    for (int i = 0; i < warmups + pairs; ++i) {
        QString error;
        const std::optional<double> x = measured(error);
        if (!x)
            return unavailable(scenario, error);
        // Must come after the measured run of the same pair: the cold preview's baseline decodes
        // the file which that run has just clicked.
        const std::optional<double> y = baseline(error);
        if (!y)
            return unavailable(scenario, QStringLiteral("baseline: ") + error);
        // Skipped only after both results were checked, so a failing warm-up ends the scenario
        // too.
        if (i < warmups)
            continue;
        a.push_back(*x);
        b.push_back(*y);
        // A baseline of 0 is recorded as ratio 0 instead of dividing by it.
        ratios.push_back(*y > 0 ? *x / *y : 0);
        deltas.push_back(*x - *y);
    }
    Figures f;
    f.scenario = scenario;
    f.available = true;
    f.pairs = pairs;
    // The median of the ratios, not the ratio of the medians: pairs 10/10, 20/5 and 30/20 give
    // 1.5, where the medians 20 and 10 would give 2.
    f.ratioMedian = median(ratios);
    f.ratioMin = *std::min_element(ratios.begin(), ratios.end());
    f.ratioMax = *std::max_element(ratios.begin(), ratios.end());
    f.deltaMedian = median(deltas);
    f.deltaMin = *std::min_element(deltas.begin(), deltas.end());
    f.deltaMax = *std::max_element(deltas.begin(), deltas.end());
    f.scenarioMedian = median(a);
    f.baselineMedian = median(b);
    return f;
}

void printTableHeader() {
    std::printf("%-25s %5s  %-26s %12s %12s  %s\n", "scenario", "pairs", "ratio median [min, max]", "scenario",
                "baseline", "goal");
}

void printFigures(const Figures& f) {
    const QByteArray key = f.scenario.key.toUtf8();
    if (!f.available) {
        std::printf("%-25s  not available yet: %s\n", key.constData(), f.note.toUtf8().constData());
        std::fflush(stdout);
        return;
    }
    // Two characters in each case, so a figure of "%9.2f", a space and the unit fills the 12
    // columns of the header.
    const QByteArray unit = f.scenario.unit == QLatin1String("mb")      ? "MB"
                            : f.scenario.unit == QLatin1String("share") ? "  "
                                                                        : "ms";
    char ratio[64];
    std::snprintf(ratio, sizeof ratio, "%.3f [%.3f, %.3f]", f.ratioMedian, f.ratioMin, f.ratioMax);
    char goal[96];
    if (f.scenario.goal == Goal::None)
        std::snprintf(goal, sizeof goal, "(for reference, no goal)");
    else if (f.scenario.goal == Goal::RatioAtMost)
        std::snprintf(goal, sizeof goal, "ratio <= %.2f: %s", f.scenario.limit, f.met() ? "met" : "NOT met");
    else if (f.scenario.goal == Goal::ShareAtLeast)
        std::snprintf(goal, sizeof goal, "share >= %.2f: %s", f.scenario.limit, f.met() ? "met" : "NOT met");
    else
        std::snprintf(goal, sizeof goal, "%+.1f %s [%+.1f, %+.1f], <= +%.0f %s: %s", f.deltaMedian, unit.constData(),
                      f.deltaMin, f.deltaMax, f.scenario.limit, unit.constData(), f.met() ? "met" : "NOT met");
    std::printf("%-25s %5d  %-26s %9.2f %s %9.2f %s  %s\n", key.constData(), f.pairs, ratio, f.scenarioMedian,
                unit.constData(), f.baselineMedian, unit.constData(), goal);
    // Shows each line as soon as its scenario ends, even when the output goes to a pipe.
    std::fflush(stdout);
}

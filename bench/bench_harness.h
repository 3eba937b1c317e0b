#pragma once

#include "bench_goals.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

/// One run of a scenario or of its baseline. Returns the figure it measured (milliseconds or megabytes), or
/// nothing when the run went wrong, with the reason in `error`. Set-up and clean-up happen inside the run but
/// outside the part it measures.
using Run = std::function<std::optional<double>(QString& error)>;

struct Scenario {
    QString key;  ///< the name in results.json
    QString unit; ///< "ms" or "mb"
    Goal goal = Goal::RatioAtMost;
    double limit = 0;
};

/// The scenario of that key, with its goal from scenarioGoals; a key that is not there ends the benchmark.
Scenario scenarioNamed(const char* key);
/// The keys of every scenario, for the usage text.
QStringList scenarioKeys();

/// The outcome of one scenario: its interleaved pairs, or why it could not run.
struct Figures {
    Scenario scenario;
    bool available = false;
    QString note; ///< why the scenario did not run, when it did not
    int pairs = 0;
    double ratioMedian = 0, ratioMin = 0, ratioMax = 0;
    double deltaMedian = 0, deltaMin = 0, deltaMax = 0;
    double scenarioMedian = 0, baselineMedian = 0;

    bool met() const;
    QJsonObject toJson() const;
};

/// Runs `warmups` pairs that are thrown away, then `pairs` pairs, each the scenario and then its baseline
/// (A B A B ...), so that a slow stretch of the machine falls on both halves of a pair. The first failing
/// run ends the scenario as not available, with its reason.
Figures runPairs(const Scenario& scenario, const Run& measured, const Run& baseline, int pairs, int warmups);

/// A scenario that cannot run yet, and why.
Figures unavailable(const Scenario& scenario, const QString& why);

double median(std::vector<double> values);

/// Milliseconds since construction, from the monotonic clock.
class Stopwatch {
public:
    Stopwatch() { m_timer.start(); }
    double ms() const { return double(m_timer.nsecsElapsed()) / 1e6; }

private:
    QElapsedTimer m_timer;
};

/// Prints one line of the results table.
void printFigures(const Figures& figures);
void printTableHeader();

#pragma once

// The scenarios of sorting a card: filing by a target key in the window and in the full-screen view, the cost
// of the undo journal, how long the window stops answering during a large Move, its Undo and a burst of keys for
// slow Moves, filing a capture, and the first look at a HEIC and a RAW picture.

#include "bench_harness.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <functional>

/// What these scenarios take from the benchmark: its inputs, and how it runs and records a scenario.
struct SortingBenchContext {
    QString root;    ///< the benchmark's temporary folder, where these scenarios make their own inputs
    QString photo;   ///< the 24-megapixel JPEG
    QString program; ///< the program folder with its targets file
    QString target;  ///< the first target's folder, on the same file system as the pictures
    std::function<bool(const Scenario&)> wanted;
    std::function<Figures(const Scenario&, const Run&, const Run&)> pairs;
    std::function<void(const Figures&)> record;
};

/// Runs those of the scenarios below that are wanted: key_next_10k, fullscreen_next_10k, undo_journal_overhead,
/// transfer_stall, undo_stall, burst_to_slow_disk, capture_next_10k, preview_heic_cold and preview_raw_cold.
void runSortingScenarios(const SortingBenchContext& context);

/// The full-screen view is measured at 1920 × 1080. The offscreen platform's one screen is 800 × 600 unless a
/// file describes it; this gives it one of `size` when the platform asked for is plain offscreen, from the
/// creation of this object (before the application's) until the application has started, after which the
/// programs the benchmark starts see the environment as it was.
class OffscreenScreenSize {
public:
    explicit OffscreenScreenSize(QSize size);
    /// Puts QT_QPA_PLATFORM back; called once the application exists.
    void restoreEnvironment();

private:
    QByteArray m_platform;
    QString m_configFile;
};

#pragma once

// The goal of every scenario of the benchmark, in this one place: the benchmark judges its figures by these,
// and tst_bench_goals holds the tables of README.md and bench/README.md to them. Plain C++, so that test needs
// neither libjpeg nor the benchmark built.

/// How a scenario's figures are judged.
enum class Goal {
    RatioAtMost,  ///< the median of the pair ratios is at most `limit`
    DeltaAtMost,  ///< the median of the pair differences (scenario minus baseline) is at most `limit`
    ShareAtLeast, ///< the median of the pair ratios, a share against a baseline of 1, is at least `limit`
    None,         ///< printed for comparison only
};

struct ScenarioGoal {
    const char* key;  ///< the scenario's name: in results.json, for --only, and in both tables of figures
    const char* unit; ///< "ms", "mb" or "share"
    Goal goal;
    double limit;
};

/// Every scenario, in the order of README.md's table.
inline constexpr ScenarioGoal scenarioGoals[] = {
    {"move_next_10k", "ms", Goal::RatioAtMost, 0.05},
    {"move_next_100k", "ms", Goal::RatioAtMost, 0.25},
    {"key_next_10k", "ms", Goal::RatioAtMost, 0.15},
    {"fullscreen_next_10k", "ms", Goal::RatioAtMost, 0.15},
    {"filmstrip_next_10k", "ms", Goal::RatioAtMost, 0.15},
    {"compare_next", "ms", Goal::RatioAtMost, 0.2},
    {"capture_next_10k", "ms", Goal::RatioAtMost, 0.2},
    // 100 pictures selected and moved by one target key within a file system, against 100 renames.
    {"move_selected_100", "ms", Goal::RatioAtMost, 3.0},
    {"undo_journal_overhead", "ms", Goal::RatioAtMost, 1.10},
    // The baseline is a constant: the 50 ms after which a user sees a window hang.
    {"transfer_stall", "ms", Goal::RatioAtMost, 1.0},
    // Against the same 50 ms: Undo of such a Move, and a burst of target keys while slow Moves queue up.
    {"undo_stall", "ms", Goal::RatioAtMost, 1.0},
    {"burst_to_slow_disk", "ms", Goal::RatioAtMost, 1.0},
    // The share of target keys, at a steady pace in the full-screen view, whose next picture was on the screen
    // before the next key: 24-megapixel HEIC pictures every 300 ms, 24-megapixel JPEGs every 100 ms.
    {"burst_heic", "share", Goal::ShareAtLeast, 0.9},
    {"burst_jpeg_100", "share", Goal::ShareAtLeast, 0.9},
    {"preview_cold", "ms", Goal::RatioAtMost, 1.2},
    {"preview_heic_cold", "ms", Goal::RatioAtMost, 1.2},
    {"preview_raw_cold", "ms", Goal::RatioAtMost, 1.2},
    // A picture decoded in a decoder helper, against the same decode in the program's own process.
    {"decoder_helper_overhead", "ms", Goal::RatioAtMost, 1.1},
    {"list_10k", "ms", Goal::RatioAtMost, 1.5},
    // Order by Date Taken of 10,000 JPEGs until the list has settled, against reading each one's EXIF block with
    // Exiv2 on one thread; and the longest the window's thread does not answer meanwhile, against 50 ms.
    {"date_order_10k", "ms", Goal::RatioAtMost, 0.5},
    {"date_order_10k_stall", "ms", Goal::RatioAtMost, 1.0},
    {"list_100k", "ms", Goal::RatioAtMost, 1.5},
    // A card of 20,000 pictures in 200 folders with View › Include Subfolders, until all is listed, against
    // readdir of every folder with the same filter and sort; and the longest the window stops answering
    // meanwhile, against the 50 ms after which a user sees a window hang.
    {"list_subfolders_20k", "ms", Goal::RatioAtMost, 1.5},
    {"list_subfolders_20k_stall", "ms", Goal::RatioAtMost, 1.0},
    {"startup", "ms", Goal::RatioAtMost, 1.1},
    // The same start with the German translation and Qt's own loaded, against the start in English.
    {"startup_german", "ms", Goal::RatioAtMost, 1.05},
    {"startup_on_screen", "ms", Goal::RatioAtMost, 1.1},
    {"startup_picture", "ms", Goal::RatioAtMost, 1.1},
    {"startup_picture_on_screen", "ms", Goal::RatioAtMost, 1.1},
    // Start-up while another instance copies 200 MB, against the same start while it is idle.
    {"second_instance_wait", "ms", Goal::RatioAtMost, 1.1},
    {"startup_vs_empty_window", "ms", Goal::None, 0},
    {"memory_100k", "mb", Goal::DeltaAtMost, 30},
    // The picture at 100 % in the full-screen view of a 1920 x 1080 screen, against libjpeg-turbo's full
    // decode of the 24-megapixel JPEG: Z until the 100 % view is painted, and Right at 100 % until the next
    // picture's is (its part decoded ahead).
    {"zoom_100_cold", "ms", Goal::RatioAtMost, 0.5},
    {"zoom_next", "ms", Goal::RatioAtMost, 0.15},
    // Peak memory after stepping through 50 pictures at 100 % there, over the empty window program.
    {"memory_zoom", "mb", Goal::DeltaAtMost, 150},
};

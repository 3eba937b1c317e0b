#pragma once

// Reading a camera card with View › Include Subfolders: how long until its 20,000 pictures in 200 folders are
// all listed, and how long the window stops answering while they are read.

#include "bench_sorting.h"

/// Runs list_subfolders_20k and list_subfolders_20k_stall when wanted.
void runSubfolderScenarios(const SortingBenchContext& context);

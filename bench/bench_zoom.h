#pragma once

// The scenarios of the picture at 100 %: Z on a large JPEG until its 100 % view is painted, the next picture
// at 100 % (decoded ahead), and the peak memory of stepping through pictures at 100 %.

#include "bench_sorting.h"

/// Runs those of zoom_100_cold, zoom_next and memory_zoom that are wanted.
void runZoomScenarios(const SortingBenchContext& context);

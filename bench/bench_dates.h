#pragma once

// The order by date taken: a folder of 10,000 JPEGs put in the order they were taken, until the list has
// settled, against reading each one's EXIF block with Exiv2 on one thread; and the longest the window's thread
// does not answer meanwhile, against 50 ms.

#include "bench_sorting.h"

/// Runs date_order_10k and date_order_10k_stall when wanted.
void runDateScenarios(const SortingBenchContext& context);

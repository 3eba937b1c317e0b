#include "main_window/picture_pair.h"

namespace {
/// Between the two pictures, so that two pictures of the same scene are not read as one.
constexpr int Gap = 4;
} // namespace

PairBoxes pairBoxes(const QRect& box, PairSide side) {
    if (side == PairSide::None)
        return {box, QRect()};
    const int half = (box.width() - Gap) / 2;
    const QRect left(box.left(), box.top(), half, box.height());
    const QRect right(box.right() + 1 - half, box.top(), half, box.height());
    return side == PairSide::Right ? PairBoxes{left, right} : PairBoxes{right, left};
}

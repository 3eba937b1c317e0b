#pragma once

#include <QRect>

/// Where a view's second picture stands beside the selected one in the compare view (C): none, on the right (the
/// next entry), or on the left (the picture held by H, the selection then being on the right).
enum class PairSide { None, Right, Left };

/// The boxes a view's picture box is split into for a pair: the selected picture's and the second's, two halves
/// of `box` side by side with a gap between them; with no pair the selected picture has the whole box.
struct PairBoxes {
    QRect selected;
    QRect second;
};
PairBoxes pairBoxes(const QRect& box, PairSide side);

#pragma once

#include <QRect>

/// Where a picture of `pictureSize` is drawn in `box`: as large as fits with its proportions kept, centred.
/// A picture smaller than the box keeps its own size unless `enlarge` is set.
QRect fittedRect(QSize pictureSize, const QRect& box, bool enlarge);

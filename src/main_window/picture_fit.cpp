#include "main_window/picture_fit.h"

QRect fittedRect(QSize pictureSize, const QRect& box, bool enlarge) {
    if (pictureSize.isEmpty() || box.isEmpty())
        return {};
    QSize size = pictureSize;
    if (enlarge || size.width() > box.width() || size.height() > box.height())
        size = pictureSize.scaled(box.size(), Qt::KeepAspectRatio);
    QRect fitted(QPoint(), size.expandedTo(QSize(1, 1)));
    fitted.moveCenter(box.center());
    return fitted;
}

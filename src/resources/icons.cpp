#include "resources/icons.h"

QIcon programIcon() { return QIcon(); }

QCursor targetCursor() { return QCursor(Qt::CrossCursor); }

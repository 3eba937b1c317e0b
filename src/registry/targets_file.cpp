#include "registry/targets_file.h"

QString targetsFilePath(const QString& appFolder) { return appFolder + QStringLiteral("/targets.ini"); }
void loadTargets(TargetTable&, const QString&) {}
SaveResult saveTargets(const TargetTable&, const QString&) { return {}; }

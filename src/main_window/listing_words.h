#pragma once

#include "filesystem/subfolder_listing.h"

#include <QString>

/// What the file list says of a walk through subfolders that stopped short: "Only the first 100,000 pictures
/// are listed.", "Folders more than 8 levels below this one are not listed.", or both; empty when it did not.
QString subfolderLimitText(const SubfolderWalkEnd& end, const SubfolderWalk& walk);

#pragma once

#include "filesystem/file_ops.h"

#include <QString>

// The program's words for how a copy or a move went: the file operations return outcomes, and the sentences
// are made here.

/// Which way a picture was filed.
enum class Transfer { Copy, Move };

/// Why a copy or a move failed: the OS's words ("No space left on device"), or the program's own where no OS
/// call failed ("It is already there"). Empty when the result names no reason.
QString fileOpReason(const FileOpResult& result);

/// What to tell the user when filing `fileName` into the target `targetName` did not (wholly) happen, with the
/// reason the result carries: "IMG_0017.JPG was not moved to Cats: No space left on device", and for a Move
/// that left the picture at both ends, that it is now in both places. Empty for a result that is Ok.
QString filingFailureMessage(Transfer transfer, const FileOpResult& result, const QString& fileName,
                             const QString& targetName);

#pragma once

#include "filesystem/drives.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

/// Which entries of a folder a listing keeps.
enum class EntryKind {
    /// Regular files, and links that lead to one.
    Files,
    /// Folders, and links that lead to one.
    Folders,
};

/// The names in one folder, unsorted. `result` tells how opening the folder went; a folder that could not be
/// opened, or that failed part-way, gives the names read so far (none when it did not open).
struct FolderListing {
    FolderOpen result = FolderOpen::Ok;
    QStringList names;
};

/// Lists one folder with readdir(): the type comes from the directory entry itself, and only links and
/// entries of unknown type cost a stat(), so a folder of 100,000 pictures lists in milliseconds. Hidden
/// entries (a name starting with ".") are left out, and so are names that do not survive the round trip
/// through QString (not valid in the file-name encoding), so a listed name always opens the file it names.
FolderListing listFolder(const QString& folder, EntryKind kind);

/// A set of ";"-separated wildcards ("*" any run of characters, "?" exactly one), matched without regard to
/// case. Compiled once, so matching a whole folder folds each pattern only once. Blanks around each pattern
/// are ignored, and empty patterns match nothing.
class WildcardPattern {
public:
    explicit WildcardPattern(const QString& patterns);

    /// True when the name matches any of the patterns.
    bool matches(const QString& name) const;

private:
    std::vector<std::u32string> m_folded;
};

/// Sorts names as a file manager shows them: letter case ignored, runs of digits compared by their value
/// (IMG_2 before IMG_10), and names that still compare equal ordered by their exact text, so the order is
/// total.
void sortNaturally(QStringList& names);

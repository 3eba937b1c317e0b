#pragma once

#include "filesystem/drives.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <memory>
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
/// While a SharedFolderReads exists, a folder already read takes that read.
FolderListing listFolder(const QString& folder, EntryKind kind);

/// One read of a folder: its entries as the OS gave them, hidden ones left out, in readdir() order, each with
/// its kind (a link counts as what it leads to).
struct FolderScan {
    enum class Kind : quint8 { File, Folder, Other };
    struct Entry {
        quint32 offset; ///< where its name starts in `names`
        quint32 length;
        Kind kind;
    };
    /// False when the folder could not be opened; `result` then says why.
    bool opened = false;
    /// How the read went: a read that failed part-way keeps the entries read until then.
    FolderOpen result = FolderOpen::Ok;
    QByteArray names; ///< the entries' names back to back
    std::vector<Entry> entries;

    QByteArrayView name(const Entry& entry) const {
        return QByteArrayView(names.constData() + entry.offset, qsizetype(entry.length));
    }
};

/// Reads a folder's entries (what listFolder() lists them from), or, while a SharedFolderReads exists on this
/// thread, takes the read of the folder made since it began.
std::shared_ptr<const FolderScan> scanFolder(const QString& folder);

/// Reads the folder `name` inside the open folder `parentFd` as scanFolder() reads one, but never through a link:
/// a link to a folder is not read (`opened` false, as for a folder that vanished). `*folderFd` is then a descriptor
/// of the folder read, for reading further down, which the caller closes; -1 when it did not open. Not shared
/// through SharedFolderReads.
std::shared_ptr<const FolderScan> scanFolderAt(int parentFd, const QByteArray& name, int* folderFd);

/// While one exists on a thread, each folder is read from disk once: every listing of it on that thread
/// (listFolder(), scanFolder(), FileListReader::read()) takes the first read. Made around one step that lists a
/// folder for two lists, such as opening a folder, which shows its subfolders and its files: the folder is read
/// once, and both lists show the same state of it. Nothing is kept once the outermost one ends, so no later
/// listing is older than the call that asks for it.
class SharedFolderReads {
public:
    SharedFolderReads();
    ~SharedFolderReads();
    SharedFolderReads(const SharedFolderReads&) = delete;
    SharedFolderReads& operator=(const SharedFolderReads&) = delete;
};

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

/// Sorts names as a file manager shows them: by the collation of the user's locale (Äpfel between Apfel and
/// Birne in German, å after z in Swedish), letter case ignored, runs of digits compared by their value (IMG_2
/// before IMG_10), and names that still compare equal ordered by their bytes, so the order is total. In the C
/// or POSIX locale, which has no collation of its own, letters go by their code points, case folded, with
/// digits still by their value. Each name's collation key is made once per sort.
void sortNaturally(QStringList& names);
/// The places of `names` in that order: the first is the index of the name that comes first.
QList<qsizetype> naturalOrder(const QStringList& names);
/// Orders names by the collation of `locale` from now on, on every thread (QLocale::system().collation(), the
/// user's LC_COLLATE or LANG, until this is called): what the tests of other languages' orders set.
void setNameCollation(const QLocale& locale);

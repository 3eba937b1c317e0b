#pragma once

#include <QString>
#include <QStringList>

#include <functional>

/// What the command line `pictosort [FOLDER | PICTURE]` asks for.
struct CommandLine {
    enum class Action {
        Start,       ///< open the main window
        ShowHelp,    ///< print `output` to the standard output and end with status 0
        ShowVersion, ///< the same, for the version
    };

    Action action = Action::Start;
    /// The folder to open, absolute: the folder given, the folder that holds the picture given, or (with no
    /// argument, or a bad one) the folder the program was started from.
    QString startFolder;
    /// The absolute path of the picture to select and show at start, or empty. It is in startFolder.
    QString picture;
    /// True when the folder or picture came from the command line, rather than being where the program was
    /// started from.
    bool givenOnCommandLine = false;
    /// What --help or --version print, with a final line break.
    QString output;
    /// One line for the standard error (without the line break) when an argument could not be used; the
    /// program then starts as with no argument.
    QString error;

    /// The picture's file name, as the file list shows it; empty when there is none.
    QString pictureName() const;
};

/// Whether a file holds a picture, for the picture given on the command line.
using PictureCheck = std::function<bool(const QString& path)>;

/// True when the file is a regular file whose first bytes are those of a format the program shows: JPEG,
/// PNG, GIF, BMP, ICO, WebP, TIFF, HEIC/HEIF, AVIF, JPEG XL and the camera RAW types (most of them TIFF
/// inside). Decides by content, like the preview, and reads at most a few dozen bytes; never opens a pipe
/// or a device.
bool hasPictureSignature(const QString& path);

/// Reads the arguments, `arguments[0]` being the program (as QCoreApplication::arguments() gives them, with
/// the toolkit's own options already taken out). A relative path is taken from `currentFolder`, the folder
/// the program was started from. `-h`/`--help` and `-v`/`--version` win over anything else; `--` ends the
/// options, so a file whose name starts with "-" can be given. Touches nothing but the file named.
CommandLine parseCommandLine(const QStringList& arguments, const QString& currentFolder,
                             const PictureCheck& isPicture = hasPictureSignature);

/// The facts that decide the folder the main window opens on.
struct StartFolderFacts {
    /// The command line's result.
    bool givenOnCommandLine = false;
    QString startFolder;
    /// The user's home folder.
    QString homeFolder;
    /// The folder remembered from the last run; empty when none.
    QString lastFolder;
    /// Whether lastFolder is still a folder (a card taken out leaves a path to nothing).
    bool lastFolderExists = false;
};

/// The folder the main window opens on. A program started from a desktop menu starts in the home folder,
/// so there, and only when no folder or picture was given, the last folder is used when it still exists.
/// Folders are compared as paths (cleaned, not resolved): the caller passes them in one form.
QString chooseStartFolder(const StartFolderFacts& facts);

/// chooseStartFolder() with the facts taken from the system: the home folder (QDir::homePath()), both it
/// and the start folder with their links resolved, and whether the last folder still exists.
QString startFolderFor(const CommandLine& commandLine, const QString& lastFolder);

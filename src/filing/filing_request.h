#pragma once

#include "filesystem/file_identity.h"
#include "history/filing_history.h"
#include "registry/settings.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <optional>

/// One thing the user asked of the files, fixed at the key press or click that asked it: nothing of it is read
/// again from the window later, so a request files the picture that was shown then, wherever the user is when
/// it runs.
struct FilingRequest {
    /// Skip sets the step the Undo item named aside (FilingHistory::skip()).
    enum class Kind { File, Delete, Undo, Redo, Skip };

    /// In the order asked, counted per window.
    quint64 number = 0;
    Kind kind = Kind::File;
    /// The folder that was shown and the picture's name in it (File, Delete).
    QString folder;
    QString name;
    /// The file the preview showed under that name; nothing else is filed or deleted.
    std::optional<FileIdentity> shown;
    /// The other files of the picture's capture (its RAW files and sidecars, names in `folder`), as the file
    /// list showed them with it; empty when View › File Companion Files Together is off.
    QStringList companions;
    /// The target's name and folder, and Copy or Move (File).
    QString target;
    QString targetFolder;
    bool copying = false;
    /// The target's folder is made first, as the user asked when it was found missing (File).
    bool makeTargetFolder = false;
    /// What becomes of a file of other content in the target folder under a name of the capture (File): Ask
    /// files nothing when there is one, and the reply describes it.
    SameNameChoice sameName = SameNameChoice::Replace;
    /// The step the Edit menu named when Undo, Redo or Skip was asked.
    qint64 step = 0;
    /// Undo asked while this window's filing of that number had not ended (the Undo item then named the step
    /// it was to make): it takes back that step, or none.
    quint64 afterFiling = 0;

    QString path() const;
};

/// The undo and redo steps as the history holds them after a request, for the Edit menu.
struct HistoryMenu {
    std::optional<FilingStep> undo;
    std::optional<FilingStep> redo;
};

/// A file of other content in the target folder under a name of the capture, as the window describes it when
/// it asks what to do.
struct SameNameClash {
    /// The name taken: the picture's, or a companion's.
    QString name;
    /// The file being filed, and the one already there.
    qint64 incomingSize = 0;
    qint64 existingSize = 0;
    QDateTime incomingModified;
    QDateTime existingModified;
    /// The picture's name under Keep Both, as far as can be told now.
    QString keepBothName;
    /// The identity of the shown picture to file it by when the user answers: the preview's, or the one it has
    /// after this request took it back from the target (a companion's name was taken).
    std::optional<FileIdentity> shown;
};

/// What a request did.
struct FilingReply {
    /// The files of the capture that went with the picture (File, Delete): those of the request still there.
    QStringList companions;
    /// File, Delete.
    FilingOutcome filing;
    /// File: the target's folder was not there, and nothing was done.
    bool targetFolderMissing = false;
    /// File with makeTargetFolder: why the folder could not be made (nothing else was done); empty when made.
    QString makeFolderError;
    /// File with Ask: a name of the capture is taken in the target folder, and nothing was done.
    std::optional<SameNameClash> sameName;
    /// File with Keep Both: the name that was taken, and the names the picture and its companions were filed
    /// under (numbered); both empty when the capture's own names were free.
    QString takenName;
    QStringList filedAs;
    /// Undo, Redo, Skip: what was done, and the step it was done to.
    HistoryResult history;
    std::optional<FilingStep> step;
    /// The history after the request.
    HistoryMenu menu;
};

Q_DECLARE_METATYPE(FilingRequest)
Q_DECLARE_METATYPE(FilingReply)
Q_DECLARE_METATYPE(HistoryMenu)
Q_DECLARE_METATYPE(QList<RecoveryOutcome>)
Q_DECLARE_METATYPE(JournalError)
Q_DECLARE_METATYPE(QList<JournalError>)

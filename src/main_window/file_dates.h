#pragma once

#include "pictures/date_taken.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QThreadPool;
struct FileDatesRead;
struct FileDatesMemory;

/// The dates the file list's pictures were taken (pictures/date_taken.h), read off the UI thread: a folder's
/// files in parallel, one decoder helper a thread, each date remembered for the file in that state so that a
/// folder read again costs a stat() a file. A folder's dates are read by the background helpers
/// (DecodePriority::Background), apart from those that decode, so the shown picture never waits behind them.
class FileDates : public QObject {
    Q_OBJECT
public:
    explicit FileDates(QObject* parent = nullptr);
    /// Drops what waits, and waits for the dates being read (each takes at most the helpers' time limit).
    ~FileDates() override;

    /// Reads the dates of the files `names` of `folder`, `first` (when among them) before the others, and raises
    /// datesRead() once all are in. Replaces a read that has not ended, whose result then never comes.
    void readFolder(const QString& folder, const QStringList& names, const QString& first = {});
    /// Drops the folder's read that has not ended.
    void cancel();
    /// Reads the date of one file (the picture shown), before the folder's, and raises dateRead().
    void readOne(const QString& path);

signals:
    /// The dates of readFolder()'s files, by name; a file no longer there has none.
    void datesRead(const QString& folder, const QHash<QString, DateTaken>& dates);
    void dateRead(const QString& path, const DateTaken& date);

private:
    QThreadPool* m_folderPool = nullptr;
    QThreadPool* m_onePool = nullptr;
    std::shared_ptr<FileDatesRead> m_read;
    std::shared_ptr<FileDatesMemory> m_memory;
};

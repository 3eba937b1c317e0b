#pragma once

#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <memory>

/// Writes a photo-like JPEG: smooth colour gradients with fine noise over them, which is what makes a camera
/// picture expensive to decode (most of the time goes into the entropy-coded detail).
bool makePhoto(const QString& path, QSize size, int quality, QString& error);

/// Fills an existing folder with `files` empty files whose names mix camera, scanner and hand-made styles and
/// picture and other suffixes (some hidden, some without a dot), plus a few subfolders. The same seed gives
/// the same names.
bool makeFolder(const QString& folder, int files, unsigned seed, QString& error);

/// Replaces the file at `path` by the picture: a file of its own with `copy`, otherwise a hard link to it
/// where links work, so a folder can hold many real pictures for the price of one. Hard links share one
/// inode, so a change to one (even a rename, which sets the status-change time) is a change to all: the
/// pictures around a Move must be copies.
bool placePicture(const QString& picture, const QString& path, bool copy);

/// Writes a copy of the picture grown to `bytes` with real data after it (decoders ignore it; a file with a hole
/// would copy in no time): a picture that is a large file.
bool makeLargePicture(const QString& picture, const QString& path, qint64 bytes, QString& error);

/// A folder in /dev/shm, a tmpfs on every Linux, so on another file system than the benchmark's folder `root`
/// (where the pictures are): a Move there copies. Null when there is no such file system.
std::unique_ptr<QTemporaryDir> otherFileSystem(const QString& root);

/// Writes a targets file of 25 targets into `programFolder`: "Target 1" has the folder `firstFolder`, the
/// others folders below `otherFolders`.
bool writeTargets(const QString& programFolder, const QString& firstFolder, const QString& otherFolders);

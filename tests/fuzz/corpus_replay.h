#pragma once

// The replay of a fuzz target's seed corpus, for builds without libFuzzer: the ordinary suite runs each seed
// through the target once.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdio>

/// Hands every file of the folders named in argv[1…] to `check` (its name, its bytes), in name order. Returns
/// the exit code: 1 when a file cannot be read, `check` refused one (returned false), or there was none.
template <typename Check> int replayCorpus(int argc, char** argv, Check check) {
    int files = 0;
    for (int i = 1; i < argc; ++i) {
        const QDir dir(QString::fromLocal8Bit(argv[i]));
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
                return 1;
            }
            if (!check(name, file.readAll()))
                return 1;
            ++files;
        }
    }
    std::printf("%d inputs replayed\n", files);
    return files > 0 ? 0 : 1;
}

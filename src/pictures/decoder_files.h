#pragma once

// The decoder helper and the decoder module: where the program finds them, and which version the module has to be.
// Shared by the program and the module (pictosort_picture_common).

#include <QByteArray>
#include <QtGlobal>

/// What a program and a decoder module must have in common to be used together: the module hands QImage and QString
/// across through PictureDecoders, so a module of another version of the program, of its interface or of Qt could
/// crash it. Plain C layout, kept as it is from version to version, so that a module of any version can read what
/// it is given and refuse.
struct DecoderModuleVersion {
    /// The number of the module's interface (PictureDecoders, its entry, this struct), raised with every change.
    quint32 interface = 0;
    /// QT_VERSION of the build.
    quint32 qt = 0;
    /// The program's version, the project's ("2.1.3"), ended by a NUL.
    char program[32] = {};

    bool operator==(const DecoderModuleVersion&) const = default;
};

/// The interface's number now.
inline constexpr quint32 DecoderModuleInterface = 2;

/// This build's version: its program version, DecoderModuleInterface and the Qt it was built with.
DecoderModuleVersion decoderModuleVersionOfThisBuild();

/// The program's own files, found beside it.
enum class ProgramFile { DecoderHelper, DecoderModule };

/// Where `file` is for this process. Installed, in ../lib/pictosort/ from the folder of the running executable
/// (PREFIX/bin/pictosort finds PREFIX/lib/pictosort/). In a run in the build tree, where the file
/// "pictosort-build-tree.txt" beside the executable names it (the build writes one beside its executables). Nothing
/// else is looked at: no path of the build is compiled in. The module is the one useDecoderModuleAt() gave, when it
/// was called.
QByteArray programFilePath(ProgramFile file);

/// From now on this process opens the decoder module at `path` in place of the one beside the program, and the
/// helpers it starts are given it: the program gives its helpers the module it found, and the tests give one of
/// another version. Called before the module is first opened.
void useDecoderModuleAt(const QByteArray& path);

/// Whether the module is there, without opening it.
bool decoderModuleInstalled();

#include "registry/settings.h"

#include "filesystem/paths.h"
#include "filesystem/pending_file.h"
#include "filesystem/posix_io.h"

#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>

namespace {

const QString lastFolderKey = QStringLiteral("Browsing/LastFolder");
const QString patternKey = QStringLiteral("Browsing/Pattern");
const QString transferKey = QStringLiteral("Filing/Transfer");
const QString geometryKey = QStringLiteral("Window/Geometry");
const QString normalGeometryKey = QStringLiteral("Window/NormalGeometry");
const QString maximizedKey = QStringLiteral("Window/Maximized");
const QString sameNameKey = QStringLiteral("Filing/SameName");

QString toggleKey(ViewToggle toggle) {
    switch (toggle) {
    case ViewToggle::CompanionsTogether:
        return QStringLiteral("View/CompanionsTogether");
    case ViewToggle::EnlargeSmallPictures:
        return QStringLiteral("View/EnlargeSmallPictures");
    case ViewToggle::Filmstrip:
        return QStringLiteral("View/Filmstrip");
    case ViewToggle::IncludeSubfolders:
        return QStringLiteral("View/IncludeSubfolders");
    case ViewToggle::OrderByDateTaken:
        return QStringLiteral("View/OrderByDateTaken");
    }
    return QString();
}

QString splitterKey(WindowSplitter splitter) {
    return splitter == WindowSplitter::Columns ? QStringLiteral("Window/Columns") : QStringLiteral("Window/Lists");
}

bool toggleDefault(ViewToggle toggle) {
    return toggle == ViewToggle::CompanionsTogether;
}

} // namespace

// The file is named, not left to QSettings(organization, application): QSettings finds the configuration
// folder once per process, so a test that gives each case a home of its own would still share one file.
Settings::Settings() : Settings(userFilePath()) {}

Settings::Settings(const QString& filePath) : m_settings(filePath, QSettings::IniFormat) {}

QString Settings::userFilePath() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return joinPath(joinPath(config, QStringLiteral("pictosort")), QStringLiteral("pictosort.conf"));
}

QString Settings::filePath() const {
    return m_settings.fileName();
}

QString Settings::lastFolder() const {
    return m_settings.value(lastFolderKey).toString();
}

void Settings::setLastFolder(const QString& folder) {
    m_settings.setValue(lastFolderKey, folder);
}

QString Settings::pattern(const QString& fallback) const {
    const QVariant value = m_settings.value(patternKey);
    // A hand-edited pattern with an unquoted comma reads back as a list; a list is no pattern.
    if (value.typeId() != QMetaType::QString)
        return fallback;
    return value.toString();
}

void Settings::setPattern(const QString& pattern) {
    m_settings.setValue(patternKey, pattern);
}

TransferOption Settings::transferOption(TransferOption fallback) const {
    const QString value = m_settings.value(transferKey).toString();
    if (value == QStringLiteral("copy"))
        return TransferOption::Copy;
    if (value == QStringLiteral("move"))
        return TransferOption::Move;
    return fallback;
}

void Settings::setTransferOption(TransferOption option) {
    m_settings.setValue(transferKey, option == TransferOption::Move ? QStringLiteral("move") : QStringLiteral("copy"));
}

QByteArray Settings::windowGeometry() const {
    return m_settings.value(geometryKey).toByteArray();
}

void Settings::setWindowGeometry(const QByteArray& geometry) {
    m_settings.setValue(geometryKey, geometry);
}

Settings::WindowPlacement Settings::windowPlacement() const {
    WindowPlacement placement;
    const QVariant normal = m_settings.value(normalGeometryKey);
    // A hand-edited value that is no rectangle, or one without an area, is as if never saved.
    if (normal.typeId() == QMetaType::QRect && !normal.toRect().isEmpty())
        placement.normal = normal.toRect();
    placement.maximized = placement.normal.isValid() && m_settings.value(maximizedKey).toBool();
    return placement;
}

void Settings::setWindowPlacement(const WindowPlacement& placement) {
    m_settings.remove(geometryKey);
    m_settings.setValue(normalGeometryKey, placement.normal);
    m_settings.setValue(maximizedKey, placement.maximized);
}

QList<int> Settings::splitterSizes(WindowSplitter splitter) const {
    // Kept as "141, 208, 104": a list, which the file gives back as texts.
    QList<int> sizes;
    const QVariant value = m_settings.value(splitterKey(splitter));
    const QStringList texts =
        value.typeId() == QMetaType::QString ? QStringList{value.toString()} : value.toStringList();
    for (const QString& text : texts) {
        bool ok = false;
        const int size = text.trimmed().toInt(&ok);
        if (!ok || size < 0)
            return {};
        sizes.append(size);
    }
    return sizes;
}

void Settings::setSplitterSizes(WindowSplitter splitter, const QList<int>& sizes) {
    QStringList texts;
    for (int size : sizes)
        texts.append(QString::number(size));
    m_settings.setValue(splitterKey(splitter), texts);
}

SameNameChoice Settings::sameNameChoice() const {
    const QString value = m_settings.value(sameNameKey).toString();
    if (value == QStringLiteral("keep both"))
        return SameNameChoice::KeepBoth;
    if (value == QStringLiteral("ask"))
        return SameNameChoice::Ask;
    return SameNameChoice::Replace;
}

void Settings::setSameNameChoice(SameNameChoice choice) {
    const char* value = choice == SameNameChoice::KeepBoth ? "keep both"
                        : choice == SameNameChoice::Ask    ? "ask"
                                                           : "replace";
    m_settings.setValue(sameNameKey, QString::fromLatin1(value));
}

bool Settings::viewToggle(ViewToggle toggle) const {
    const QVariant value = m_settings.value(toggleKey(toggle));
    // QSettings reads "true" and "false" back as text; a hand edit may say 1 or 0. Anything else is not a
    // choice the user made.
    const QString text = value.toString();
    if (text == QStringLiteral("true") || text == QStringLiteral("1"))
        return true;
    if (text == QStringLiteral("false") || text == QStringLiteral("0"))
        return false;
    return toggleDefault(toggle);
}

void Settings::setViewToggle(ViewToggle toggle, bool on) {
    m_settings.setValue(toggleKey(toggle), on);
}

bool Settings::sync() {
    m_settings.sync();
    m_syncError = 0;
    if (m_settings.status() == QSettings::NoError)
        return true;
    // What QSettings met, asked again: the folder made, a new file in it, the file itself opened for writing.
    // A probe that passes leaves nothing behind: the new file has no name, or goes with the object.
    const QByteArray file = nativePath(m_settings.fileName());
    QByteArray folder, name;
    splitPath(file, folder, name);
    PendingFile probe;
    if (!makeFolders(folder) || !probe.create(folder, QByteArray(CopyTemporaryPrefix))) {
        m_syncError = errno;
        return false;
    }
    const FileDescriptor existing(::open(file.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    if (!existing.isOpen() && errno != ENOENT)
        m_syncError = errno;
    return false;
}

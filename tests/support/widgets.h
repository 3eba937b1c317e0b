/*
 * Looks up live Qt objects by objectName and type, so tests reach a window's parts without access
 * to its members. openWindow() starts from the application's top-level widgets and yields a
 * window; the one-line accessors below hand that window to widget(), which searches its object
 * tree. Nothing is cached or owned here: each call searches again, and a pointer lasts only as
 * long as the object it points to. Each accessor ties one name to one type, so renaming an object
 * or changing its class to an unrelated one makes its accessor return null rather than fail to
 * compile.
 */
#pragma once

// Finding the program's windows and widgets the way a user's tools do: by their objectName.

#include "main_window/drive_list.h"
#include "main_window/file_list.h"
#include "main_window/folder_list.h"
#include "main_window/picture_view.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

/// The child of `parent` named `name`, of type W; null when there is none (or `parent` is null).
template <class W = QWidget> W* widget(const QObject* parent, const char* name) {
    // findChild searches all descendants, not just direct children, and both name and type must
    // match; a subclass of W matches too. Its result is not const even though `parent` is, so a
    // test can click or type into what it finds.
    return parent ? parent->findChild<W*>(QLatin1String(name)) : nullptr;
}

/// The top-level window of type W named `name`: the shown one when there are several (a closed one waits for
/// the event loop to delete it), else any; null when there is none.
template <class W> W* openWindow(const char* name) {
    // Holds a hidden match while the search goes on for a shown one.
    W* found = nullptr;
    for (QWidget* candidate : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<W*>(candidate);
        // The cast gives null for windows of other classes, so that test must come before the name
        // is read.
        if (!window || window->objectName() != QLatin1String(name))
            continue;
        // A shown match ends the search at once. With a closed "x" listed before a shown "x", the
        // first only sets `found` and the second is returned.
        if (window->isVisible())
            return window;
        // With several hidden matches the last one listed wins. It may already be waiting for
        // deletion, so don't keep the pointer across flushDeletes() or a pass of the event loop.
        found = window;
    }
    return found;
}

// The main window's widgets.
inline QLabel* driveFolderHeading(const QWidget* w) {
    return widget<QLabel>(w, "driveFolderHeading");
}
inline DriveList* driveList(const QWidget* w) {
    return widget<DriveList>(w, "driveList");
}
inline FolderList* folderList(const QWidget* w) {
    return widget<FolderList>(w, "folderList");
}
inline FileList* fileList(const QWidget* w) {
    return widget<FileList>(w, "fileList");
}
inline QLineEdit* patternEdit(const QWidget* w) {
    return widget<QLineEdit>(w, "patternEdit");
}
inline QLabel* previewHeading(const QWidget* w) {
    return widget<QLabel>(w, "previewHeading");
}
// QLabel derives from QFrame, so a label of this name would be found as well.
inline QFrame* previewBackground(const QWidget* w) {
    return widget<QFrame>(w, "previewBackground");
}
inline PictureView* preview(const QWidget* w) {
    return widget<PictureView>(w, "preview");
}
inline QGroupBox* transferGroup(const QWidget* w) {
    return widget<QGroupBox>(w, "transferGroup");
}
inline QRadioButton* copyOption(const QWidget* w) {
    return widget<QRadioButton>(w, "copyOption");
}
inline QRadioButton* moveOption(const QWidget* w) {
    return widget<QRadioButton>(w, "moveOption");
}
inline QPushButton* deleteFileButton(const QWidget* w) {
    return widget<QPushButton>(w, "deleteFileButton");
}
inline QLabel* targetsHeading(const QWidget* w) {
    return widget<QLabel>(w, "targetsHeading");
}
inline QListView* targetList(const QWidget* w) {
    return widget<QListView>(w, "targetList");
}
inline QPushButton* addTargetButton(const QWidget* w) {
    return widget<QPushButton>(w, "addTargetButton");
}
inline QPushButton* editTargetButton(const QWidget* w) {
    return widget<QPushButton>(w, "editTargetButton");
}
inline QPushButton* removeTargetButton(const QWidget* w) {
    return widget<QPushButton>(w, "removeTargetButton");
}
inline QFrame* topLine(const QWidget* w) {
    return widget<QFrame>(w, "topLine");
}
inline QFrame* bottomLine(const QWidget* w) {
    return widget<QFrame>(w, "bottomLine");
}
// Unlike QMainWindow::statusBar(), this creates no status bar when there is none.
inline QStatusBar* statusBar(const QWidget* w) {
    return widget<QStatusBar>(w, "statusBar");
}

// The main window's menu items.
inline QAction* saveTargetsAction(const QWidget* w) {
    return widget<QAction>(w, "saveTargetsAction");
}
inline QAction* deleteFileAction(const QWidget* w) {
    return widget<QAction>(w, "deleteFileAction");
}
inline QAction* refreshAction(const QWidget* w) {
    return widget<QAction>(w, "refreshAction");
}
inline QAction* exitAction(const QWidget* w) {
    return widget<QAction>(w, "exitAction");
}
inline QAction* addTargetAction(const QWidget* w) {
    return widget<QAction>(w, "addTargetAction");
}
inline QAction* editTargetAction(const QWidget* w) {
    return widget<QAction>(w, "editTargetAction");
}
inline QAction* removeTargetAction(const QWidget* w) {
    return widget<QAction>(w, "removeTargetAction");
}
inline QAction* helpAction(const QWidget* w) {
    return widget<QAction>(w, "helpAction");
}
inline QAction* aboutAction(const QWidget* w) {
    return widget<QAction>(w, "aboutAction");
}

// The target dialogs' widgets; a folder picker has a driveFolderHeading, a driveList and a folderList too.
inline QPushButton* okButton(const QWidget* w) {
    return widget<QPushButton>(w, "okButton");
}
inline QPushButton* cancelButton(const QWidget* w) {
    return widget<QPushButton>(w, "cancelButton");
}
inline QPushButton* browseButton(const QWidget* w) {
    return widget<QPushButton>(w, "browseButton");
}
inline QLabel* promptLabel(const QWidget* w) {
    return widget<QLabel>(w, "promptLabel");
}
inline QLabel* nameLabel(const QWidget* w) {
    return widget<QLabel>(w, "nameLabel");
}
inline QLabel* folderLabel(const QWidget* w) {
    return widget<QLabel>(w, "folderLabel");
}
inline QLineEdit* nameEdit(const QWidget* w) {
    return widget<QLineEdit>(w, "nameEdit");
}
inline QLineEdit* folderEdit(const QWidget* w) {
    return widget<QLineEdit>(w, "folderEdit");
}

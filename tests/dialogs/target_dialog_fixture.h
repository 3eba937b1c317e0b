#pragma once

// What the tests of the target dialogs share: folders to browse, a full target table, and the add flow's first
// step as the user takes it.

#include "dialogs/add_target_dialog.h"
#include "dialogs/folder_picker_dialog.h"
#include "main_window/main_window.h"
#include "registry/program_state.h"
#include "support/widgets.h"
#include "support/window_checks.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace target_dialogs {
inline const QString TooMany = QStringLiteral("Sorry, this version only supports 25 targets.");

/// Folders to browse: PICS with the subfolders CATS and DOGS.
struct Pictures {
    QTemporaryDir dir;
    QString pics, cats, dogs;
    Pictures() {
        QDir root(dir.path());
        root.mkpath(QStringLiteral("PICS/CATS"));
        root.mkpath(QStringLiteral("PICS/DOGS"));
        pics = QDir::cleanPath(root.filePath(QStringLiteral("PICS")));
        cats = pics + QStringLiteral("/CATS");
        dogs = pics + QStringLiteral("/DOGS");
    }
};

/// `count` targets T0, T1, … with the folders /folders/0, /folders/1, ….
inline void fill(TargetTable& targets, int count) {
    for (int i = 0; i < count; ++i) {
        targets.append(QStringLiteral("T") + QString::number(i));
        targets.setSlot(i, QStringLiteral("/folders/") + QString::number(i));
    }
}

inline void click(QPushButton* b) {
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

/// Add Target from the button, the name typed into the name box and OK pressed: the folder picker is then open.
inline FolderPickerDialog* addName(MainWindow* mainWindow, const QString& name) {
    // A closed dialog goes when the event loop next runs, as it does between two clicks of the user.
    flushDeletes();
    QTest::mouseClick(addTargetButton(mainWindow), Qt::LeftButton);
    AddTargetDialog* add = openWindow<AddTargetDialog>("addTargetDialog");
    if (!add)
        return nullptr;
    QTest::keyClicks(nameEdit(add), name);
    QTest::mouseClick(okButton(add), Qt::LeftButton);
    return openWindow<FolderPickerDialog>("newTargetFolderPicker");
}
} // namespace target_dialogs

#include "platform/program.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

QString programFolder() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath());
}

QString currentFolder() {
    return QDir::cleanPath(QDir::currentPath());
}

void endProgram() {
    // Hide and delete rather than close(): a window's close handling must not run once the user chose Exit.
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        w->hide();
        w->deleteLater();
    }
    QCoreApplication::quit();
}

#include "app/pictosort.h"
#include "main_window/form1.h"
#include "platform/program.h"
#include "registry/module1.h"

#include <QApplication>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    // Without a display Qt would abort with a long plugin message; say it plainly instead.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fprintf(stderr, "pictosort: no display found (set DISPLAY or WAYLAND_DISPLAY to run it).\n");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pictosort"));
    QApplication::setApplicationDisplayName(QStringLiteral("Pictosort"));
    QApplication::setApplicationVersion(QStringLiteral(PICTOSORT_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("pictosort"));
    QApplication::setStyle(QStringLiteral("Fusion"));

    Module1 module;
    Form1* form = createPictosort(module, programFolder());
    form->show();
    return QApplication::exec();
}

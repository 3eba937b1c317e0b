// The start-up baseline: the least window a program like Pictosort can show, a Fusion main window with a menu
// bar and one line of text. The first text a Qt program draws loads the font database (fontconfig reads and
// parses its whole configuration) and a menu bar loads its standard icon, which no real window can avoid and
// the empty window never does. It ends itself after its window's first frame, as Pictosort does when
// PICTOSORT_EXIT_AFTER_FIRST_PAINT is set.

#include "app/first_frame.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.setCentralWidget(new QLabel(QStringLiteral("Drive/Directory")));
    window.resize(459, 320);
    new EndAfterFirstFrame(&window);
    window.show();
    return QApplication::exec();
}

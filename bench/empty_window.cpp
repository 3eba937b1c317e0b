// The reference for start-up and the memory baseline: the least a Qt Widgets program does to put one window on
// the screen, a plain QWidget that draws no text. It ends itself after its window's first frame, as Pictosort
// does when PICTOSORT_EXIT_AFTER_FIRST_PAINT is set, so both processes are timed over the same stretch of their
// lives.

#include "app/first_frame.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(459, 320);
    new EndAfterFirstFrame(&window);
    window.show();
    return QApplication::exec();
}

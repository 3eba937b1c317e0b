// The start-up and memory baseline: the least a Qt Widgets program does to put one window on the screen. It
// ends itself after the window's first paint, as Pictosort does when PICTOSORT_EXIT_AFTER_FIRST_PAINT is set,
// so both processes are timed over the same stretch of their lives.
//
// With --text it shows instead the least window that draws text: a Fusion-style main window with a menu bar
// and one label. The benchmark prints Pictosort's start-up against that too, for reference, since the first
// text a Qt program draws loads its font database, which the empty window never does.

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>
#include <cstring>

namespace {
class ExitAfterFirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_painted = false;
};
} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const bool text = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    if (text)
        QApplication::setStyle(QStringLiteral("Fusion"));
    QWidget empty;
    QMainWindow withText;
    QWidget& window = text ? withText : empty;
    if (text) {
        withText.menuBar()->addMenu(QStringLiteral("&File"));
        withText.setCentralWidget(new QLabel(QStringLiteral("Drive/Directory")));
    }
    window.resize(459, 320);
    window.installEventFilter(new ExitAfterFirstPaint(&window));
    window.show();
    return QApplication::exec();
}

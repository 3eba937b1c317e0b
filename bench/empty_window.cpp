// The start-up and memory baseline: the least a Qt Widgets program does to put one window on the screen. It
// ends itself after the window's first paint, as Pictosort does when PICTOSORT_EXIT_AFTER_FIRST_PAINT is set,
// so both processes are timed over the same stretch of their lives.

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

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
    QWidget window;
    window.resize(459, 320);
    window.installEventFilter(new ExitAfterFirstPaint(&window));
    window.show();
    return QApplication::exec();
}

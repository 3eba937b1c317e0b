#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

class MainWindow;
class QWidget;
struct ProgramState;

/// Counts the paint events a widget receives, and remembers the key of the picture the preview held at
/// its last paint, so a run can stop the clock exactly when the new picture reached the screen.
class PaintProbe : public QObject {
public:
    explicit PaintProbe(QWidget* widget);
    int paints() const { return m_paints; }
    /// The cacheKey() of the picture the preview or the full-screen view held at its last paint (those only);
    /// NoPicture when it held none, so an empty view painted while a picture is decoded is never taken for the
    /// picture (an empty QImage's key is 0).
    qint64 paintedPictureKey() const { return m_pictureKey; }
    /// The same for the picture beside it in the compare view.
    qint64 paintedSecondKey() const { return m_secondKey; }
    static constexpr qint64 NoPicture = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_widget;
    int m_paints = 0;
    qint64 m_pictureKey = NoPicture;
    qint64 m_secondKey = NoPicture;
};

/// The real main window with all its commands, shown offscreen on a folder, for the in-process scenarios. The
/// undo history's journal is kept in `historyFolder`, by default a folder beside the program.
class WindowUnderTest {
public:
    WindowUnderTest(const QString& programFolder, const QString& folder, const QString& historyFolder = QString());
    ~WindowUnderTest();
    WindowUnderTest(const WindowUnderTest&) = delete;
    WindowUnderTest& operator=(const WindowUnderTest&) = delete;

    MainWindow& mainWindow() const { return *m_mainWindow; }
    ProgramState& state() const { return *m_state; }
    /// False when the window did not come up on the folder; the reason is in error().
    bool ready() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

private:
    std::unique_ptr<ProgramState> m_state;
    MainWindow* m_mainWindow = nullptr;
    QString m_error;
};

/// Lets the window finish what it has started, as while the user looks at a picture: posted events, and
/// the pictures the preview decodes ahead in the background.
void settle(MainWindow& mainWindow);

/// After a handler has returned: delivers the events it left (the repaint it asked for among them) and, if
/// `done` is still false, repaints `widget` at once. Waits at most a few seconds; false if `done` never came.
bool finishPainting(QWidget* widget, const std::function<bool()>& done);

/// Message boxes would wait for a click that never comes offscreen: each is answered OK and counted instead,
/// and a run that raised one is reported as failed.
void installMessageCounter();
/// The number of message boxes raised so far, and the text of the last one.
int messageCount();
QString lastMessage();

/// How long the window's thread does not answer: a timer due every 5 ms on that thread, and how late it comes
/// at worst, from construction on.
class StallClock {
public:
    StallClock();
    /// Lets the window work (calling `eachTurn` between its events, for input a scenario sends at set times)
    /// until `done`, and then until the timer has come once more, so the stall of the handler that made `done`
    /// true is counted too. False when `done` did not come within `timeoutMs`.
    bool runUntil(const std::function<bool()>& done, int timeoutMs, const std::function<void()>& eachTurn = {});
    /// Milliseconds since construction.
    double elapsedMs() const { return double(m_clock.nsecsElapsed()) / 1e6; }
    /// The worst lateness of the timer so far, in milliseconds.
    double worstMs() const { return m_worst; }

private:
    QElapsedTimer m_clock;
    QTimer m_ticks;
    double m_expected = 0;
    double m_worst = 0;
    int m_count = 0;
};

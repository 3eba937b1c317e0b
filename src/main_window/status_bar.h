#pragma once

#include <QLabel>
#include <QStatusBar>

class QHBoxLayout;

/// A status bar whose widgets stand in one row that takes the bar's whole height. QStatusBar keeps 3 pixels
/// above the widgets it lays out and 2 below them, which in the main window's bar of 240 twips (16 pixels at
/// 96 DPI) left its labels 11 pixels for 13 pixels of text, and cut off the underscores and descenders
/// ("IMG 0069.JPG").
class StatusBar : public QStatusBar {
public:
    explicit StatusBar(QWidget* parent = nullptr);

    /// Adds `widget` at the right end of the row; `stretch` shares out the row's width as in a QBoxLayout.
    void addToRow(QWidget* widget, int stretch = 0);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_row = nullptr;
    QHBoxLayout* m_rowLayout = nullptr;
};

/// A text of the status bar on one line, cut short with "…" where the room ends. The room is what the bar
/// leaves it: a long text (a long file name) never asks for more, so it never widens the window. text() is
/// what is shown; fullText() the whole text, also shown as the tooltip when it is cut.
class StatusText : public QLabel {
public:
    explicit StatusText(QWidget* parent = nullptr);

    void setFullText(const QString& text);
    QString fullText() const { return m_fullText; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();

    QString m_fullText;
};

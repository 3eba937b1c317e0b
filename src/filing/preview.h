#pragma once

#include <QObject>
#include <QSize>
#include <QString>

class MainWindow;
class PreviewCache;

/// Shows the file selected in the main window's file list and records it as the source of the next
/// transfer. While the user looks at a picture, the entries that can be selected next are decoded ahead in
/// the background (see PreviewCache), so filing one picture shows the next one at once.
class Preview : public QObject {
    Q_OBJECT
public:
    explicit Preview(MainWindow& window);

public slots:
    void showSelectedFile();
    /// Decodes the shown picture again when the view's size changed since, quietly: a file that cannot be
    /// shown said so when it was selected.
    void fitToView();

private:
    void prepareNeighbours(QSize size);

    MainWindow& m_window;
    PreviewCache* m_cache;
    /// The file shown and the size it was decoded for.
    QString m_shownPath;
    QSize m_shownSize;
};

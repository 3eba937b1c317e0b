#pragma once

#include <QObject>

class MainWindow;
class PreviewCache;
class QSize;

/// Shows the file selected in the main window's file list and records it as the source of the next
/// transfer. While the user looks at a picture, the entries that can be selected next are decoded ahead in
/// the background (see PreviewCache), so filing one picture shows the next one at once.
class Preview : public QObject {
    Q_OBJECT
public:
    explicit Preview(MainWindow& window);

public slots:
    void showSelectedFile();

private:
    void prepareNeighbours(QSize size);

    MainWindow& m_window;
    PreviewCache* m_cache;
};

#pragma once

#include <QObject>

class MainWindow;

/// Help and About, as the main window asks for them.
class InfoCommands : public QObject {
    Q_OBJECT
public:
    explicit InfoCommands(MainWindow& window);

private slots:
    void showHelp();
    void showAbout();

private:
    MainWindow& m_window;
};

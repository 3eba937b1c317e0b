#pragma once

#include <QObject>

class MainWindow;

/// Adding, editing and removing targets, as the main window asks for them.
class TargetCommands : public QObject {
    Q_OBJECT
public:
    explicit TargetCommands(MainWindow& window);

private slots:
    void addTarget();
    void newTargetFromFolder();
    void editTarget();
    void removeTarget(bool selectNeighbour);

private:
    void removeHighlightedAndSelectNeighbour();
    void removeHighlighted();

    MainWindow& m_window;
};

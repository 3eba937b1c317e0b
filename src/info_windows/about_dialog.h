#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

/// The About window: the program's name, version, maker and support address. Owned by the main window.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);

private:
    QLabel* m_nameLabel = nullptr;
    QLabel* m_versionLabel = nullptr;
    QLabel* m_rightsLabel = nullptr;
    QLabel* m_makerLabel = nullptr;
    QLabel* m_supportLabel = nullptr;
    QPushButton* m_okButton = nullptr;
};

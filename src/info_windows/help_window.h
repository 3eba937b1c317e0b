#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

/// The Help window: where to send questions, which targets file is in use (`targetsFileText`, one line
/// under the rest; none when empty), and the keys of the picture's zoom at the bottom. Modeless and without an owner,
/// so it outlives the main window.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(const QString& targetsFileText = {}, QWidget* parent = nullptr);

private:
    QLabel* m_addressHeading = nullptr;
    QLineEdit* m_addressEdit = nullptr;
    QPushButton* m_okButton = nullptr;
    QLabel* m_targetsFileLabel = nullptr;
    QLabel* m_keysLabel = nullptr;
    QLabel* m_layoutKeysLabel = nullptr;
};

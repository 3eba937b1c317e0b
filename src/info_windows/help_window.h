#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

/// The Help window: where to send questions, which targets file is in use (`targetsFileText`, one line
/// under the rest; none when empty), the keys of the picture's zoom, and at the bottom the keys of the folder lists.
/// Modeless and without an owner, so it outlives the main window. Esc closes it.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(const QString& targetsFileText = {}, QWidget* parent = nullptr);

    /// The height of the line about the folder lists' keys, in twips.
    static constexpr int FolderKeysLineTwips = 720;

private:
    QLabel* m_addressHeading = nullptr;
    QLineEdit* m_addressEdit = nullptr;
    QPushButton* m_okButton = nullptr;
    QLabel* m_targetsFileLabel = nullptr;
    QLabel* m_keysLabel = nullptr;
    QLabel* m_layoutKeysLabel = nullptr;
    QLabel* m_folderKeysLabel = nullptr;
};

#pragma once

#include <QComboBox>

/// The drive list: the machine's drives, starting on the drive of the current folder. Raises changed()
/// whenever the selected drive changes, by the user or by the program.
class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget* parent = nullptr);

    /// The selected drive's name.
    QString drive() const;
    /// Selects a drive by name; false when it is not in the list.
    bool setDrive(const QString& name);
    /// Re-reads the drives, keeping the selection where that drive still exists.
    void reload();

signals:
    void changed();

private:
    /// Lists the drives again and selects `selected`, or the drive that holds it, without raising changed().
    void fill(const QString& selected);

    bool m_filling = false;
};

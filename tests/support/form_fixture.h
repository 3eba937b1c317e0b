#pragma once

#include "app/pictosort.h"
#include "main_window/form1.h"
#include "registry/module1.h"

#include <QPointer>
#include <QTemporaryDir>
#include <memory>

/// A main window with all its commands, running from a temporary program folder (where its targets file
/// lives). The window is closed and gone when the fixture ends.
struct FormFixture {
    QTemporaryDir folder;
    std::unique_ptr<Module1> module = std::make_unique<Module1>();
    QPointer<Form1> form;

    /// Creates the window on `programFolder` (the temporary folder when empty) and shows it.
    explicit FormFixture(const QString& programFolder = {});
    ~FormFixture();

    QString programFolder() const { return m_programFolder; }
    QString targetsFile() const;
    /// Closes the window (as its close control does) and waits until it is gone.
    bool closeForm();

private:
    QString m_programFolder;
};

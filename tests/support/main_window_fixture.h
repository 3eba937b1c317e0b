#pragma once

#include "app/pictosort.h"
#include "main_window/main_window.h"
#include "registry/program_state.h"
#include "support/widgets.h"

#include <QPointer>
#include <QTemporaryDir>
#include <memory>

/// A main window with all its commands, running from a temporary program folder (where its targets file
/// lives). The window is closed and gone when the fixture ends.
class Settings;

struct MainWindowFixture {
    QTemporaryDir folder;
    std::unique_ptr<ProgramState> state = std::make_unique<ProgramState>();
    QPointer<MainWindow> mainWindow;

    /// Creates the window on `programFolder` (the temporary folder when empty) and shows it, opened on `start`,
    /// remembering in `settings` when one is given. Its undo history is its own, unless `historyFolder` names
    /// another's (two windows on one history, as two instances of the program share the user's).
    explicit MainWindowFixture(const QString& programFolder = {}, const StartPlace& start = {},
                               Settings* settings = nullptr, const QString& historyFolder = {});
    ~MainWindowFixture();

    QString programFolder() const { return m_programFolder; }
    QString targetsFile() const;
    /// Closes the window (as its close control does) and waits until it is gone.
    bool closeMainWindow();
    /// Whether the window's undo history has been opened (on its worker, after the window was shown).
    bool historyOpened() const;
    /// Waits until every filing the window was asked for has ended and been applied; false after 20 s.
    bool settle() const;

private:
    QString m_programFolder;
};

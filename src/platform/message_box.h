#pragma once

#include <QString>
#include <functional>

class QWidget;

enum class MessageIcon { None, Warning };
/// The sets of buttons a box can have. Besides the standard ones, two of the program's own words, for a folder
/// that does not exist: Create Folder and Cancel (Cancel the default), and Create Folder, Keep and Cancel (Keep
/// the default). Closing either counts as Cancel. For filings still waiting when the program is to end: Finish,
/// Cancel Them and Don't Quit (Don't Quit the default, and what closing the box answers). For an undo that was
/// refused: OK and Skip This Step (OK the default, and what closing the box answers). For a name taken in a target
/// folder: Replace, Keep Both and Skip (Keep Both the default, Skip what closing the box answers).
enum class MessageButtons {
    Ok,
    RetryCancel,
    YesNo,
    YesNoCancel,
    CreateFolderCancel,
    CreateFolderKeepCancel,
    FinishCancelThemDontQuit,
    OkSkipStep,
    ReplaceKeepBothSkip
};
enum class MessageAnswer {
    Ok,
    Retry,
    Cancel,
    Yes,
    No,
    CreateFolder,
    Keep,
    Finish,
    CancelThem,
    DontQuit,
    SkipStep,
    Replace,
    KeepBoth,
    Skip
};

/// What one message box asked: recorded by the test responder, shown by the real one.
struct MessageRequest {
    QString caption;
    QString text;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    /// The text of a check box under the message ("Do this for the rest of this session"); empty for none.
    QString checkText;
    /// Whether that box is checked when the message closes: unchecked when it opens, and a test's responder
    /// sets it as the user would.
    bool checked = false;
};

/// A check box for messageBox(): its text, and after the call whether the user left it checked.
struct MessageCheck {
    QString text;
    bool checked = false;
};

/// The program's title, the caption of every message box.
inline constexpr char16_t ProgramTitle[] = u"Pictosort";

/// Shows a modal message box captioned "Pictosort" and returns the button chosen. Retry is the default
/// button of a Retry/Cancel box, and closing that box counts as Cancel. No is the default of a Yes/No box and
/// closing it counts as No; Yes is the default of a Yes/No/Cancel box, and closing it counts as Cancel. Every message
/// box of the program goes through here, so a test can answer them all.
/// With `check`, the box shows its check box, and `check->checked` says how the user left it.
MessageAnswer messageBox(const QString& text, MessageIcon icon = MessageIcon::None,
                         MessageButtons buttons = MessageButtons::Ok, QWidget* parent = nullptr,
                         MessageCheck* check = nullptr);

/// Replaces the real box with a function that answers instead of the user (tests). An empty function brings
/// the real box back. In a test and with no responder installed, a box aborts the process with its text rather
/// than waiting for a click that never comes (unscriptedMessagesAbort(), filesystem/test_hooks.h).
/// The responder may set the request's `checked`.
using MessageResponder = std::function<MessageAnswer(MessageRequest&)>;
void setMessageResponder(MessageResponder responder);

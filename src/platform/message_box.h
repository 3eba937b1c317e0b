#pragma once

#include <QString>
#include <functional>

class QWidget;

enum class MessageIcon { None, Warning };
/// The sets of buttons a box can have. Besides the standard ones, two of the program's own words, for a folder
/// that does not exist: Create Folder and Cancel (Cancel the default), and Create Folder, Keep and Cancel (Keep
/// the default). Closing either counts as Cancel. For filings still waiting when the program is to end: Finish,
/// Cancel Them and Don't Quit (Don't Quit the default, and what closing the box answers). For an undo that was
/// refused: OK and Skip This Step (OK the default, and what closing the box answers).
enum class MessageButtons {
    Ok,
    RetryCancel,
    YesNo,
    YesNoCancel,
    CreateFolderCancel,
    CreateFolderKeepCancel,
    FinishCancelThemDontQuit,
    OkSkipStep
};
enum class MessageAnswer { Ok, Retry, Cancel, Yes, No, CreateFolder, Keep, Finish, CancelThem, DontQuit, SkipStep };

/// What one message box asked: recorded by the test responder, shown by the real one.
struct MessageRequest {
    QString caption;
    QString text;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

/// The program's title, the caption of every message box.
inline constexpr char16_t ProgramTitle[] = u"Pictosort";

/// Shows a modal message box captioned "Pictosort" and returns the button chosen. Retry is the default
/// button of a Retry/Cancel box, and closing that box counts as Cancel. No is the default of a Yes/No box and
/// closing it counts as No; Yes is the default of a Yes/No/Cancel box, and closing it counts as Cancel. Every message
/// box of the program goes through here, so a test can answer them all.
MessageAnswer messageBox(const QString& text, MessageIcon icon = MessageIcon::None,
                         MessageButtons buttons = MessageButtons::Ok, QWidget* parent = nullptr);

/// Replaces the real box with a function that answers instead of the user (tests). An empty function brings
/// the real box back. In a test and with no responder installed, a box aborts the process with its text rather
/// than waiting for a click that never comes (unscriptedMessagesAbort(), filesystem/test_hooks.h).
using MessageResponder = std::function<MessageAnswer(const MessageRequest&)>;
void setMessageResponder(MessageResponder responder);

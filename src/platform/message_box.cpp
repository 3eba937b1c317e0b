#include "platform/message_box.h"

#include "filesystem/test_hooks.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>

namespace {
MessageResponder& responder() {
    static MessageResponder instance;
    return instance;
}
} // namespace

void setMessageResponder(MessageResponder r) {
    responder() = std::move(r);
}

namespace {
MessageAnswer showBox(const MessageRequest& request, QWidget* parent, MessageCheck* check);
} // namespace

MessageAnswer messageBox(const QString& text, MessageIcon icon, MessageButtons buttons, QWidget* parent,
                         MessageCheck* check) {
    MessageRequest request;
    request.caption = QString::fromUtf16(ProgramTitle);
    request.text = text;
    request.icon = icon;
    request.buttons = buttons;
    if (check) {
        request.checkText = check->text;
        check->checked = false;
    }
    if (responder()) {
        const MessageAnswer answer = responder()(request);
        if (check)
            check->checked = request.checked;
        return answer;
    }
    if (unscriptedMessagesAbort()) {
        std::fprintf(stderr, "Unscripted message box in a test: %s\n", qUtf8Printable(text));
        std::abort();
    }

    return showBox(request, parent, check);
}

namespace {
MessageAnswer showBox(const MessageRequest& request, QWidget* parent, MessageCheck* check) {
    const MessageButtons buttons = request.buttons;
    QMessageBox box(request.icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon, request.caption,
                    request.text, QMessageBox::NoButton, parent);
    if (check) {
        // The box owns its check box and deletes it with itself: its state is followed as it changes.
        auto* checkBox = new QCheckBox(check->text);
        QObject::connect(checkBox, &QCheckBox::toggled, checkBox, [check](bool on) { check->checked = on; });
        box.setCheckBox(checkBox);
    }
    if (buttons == MessageButtons::Ok) {
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return MessageAnswer::Ok;
    }
    if (buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel) {
        QPushButton* yes = box.addButton(QMessageBox::Yes);
        QPushButton* no = box.addButton(QMessageBox::No);
        QPushButton* cancel = buttons == MessageButtons::YesNoCancel ? box.addButton(QMessageBox::Cancel) : nullptr;
        // A question that can end the program without saving defaults to the answer that loses nothing.
        box.setDefaultButton(cancel ? yes : no);
        box.setEscapeButton(cancel ? cancel : no);
        box.exec();
        if (box.clickedButton() == yes)
            return MessageAnswer::Yes;
        return box.clickedButton() == no ? MessageAnswer::No : MessageAnswer::Cancel;
    }
    if (buttons == MessageButtons::CreateFolderCancel || buttons == MessageButtons::CreateFolderKeepCancel) {
        QPushButton* create =
            box.addButton(QCoreApplication::translate("MessageBox", "Create Folder"), QMessageBox::AcceptRole);
        QPushButton* keep =
            buttons == MessageButtons::CreateFolderKeepCancel
                ? box.addButton(QCoreApplication::translate("MessageBox", "Keep"), QMessageBox::AcceptRole)
                : nullptr;
        QPushButton* cancel = box.addButton(QMessageBox::Cancel);
        // Enter never makes a folder: the folder may be on a card that is not in, and making it would put the
        // pictures on the computer's own disk instead, where nobody looks for them.
        box.setDefaultButton(keep ? keep : cancel);
        box.setEscapeButton(cancel);
        box.exec();
        if (box.clickedButton() == create)
            return MessageAnswer::CreateFolder;
        return keep && box.clickedButton() == keep ? MessageAnswer::Keep : MessageAnswer::Cancel;
    }
    if (buttons == MessageButtons::FinishCancelThemDontQuit) {
        QPushButton* finish =
            box.addButton(QCoreApplication::translate("MessageBox", "Finish"), QMessageBox::AcceptRole);
        QPushButton* cancelThem =
            box.addButton(QCoreApplication::translate("MessageBox", "Cancel Them"), QMessageBox::DestructiveRole);
        QPushButton* stay =
            box.addButton(QCoreApplication::translate("MessageBox", "Don't Quit"), QMessageBox::RejectRole);
        box.setDefaultButton(stay);
        box.setEscapeButton(stay);
        box.exec();
        if (box.clickedButton() == finish)
            return MessageAnswer::Finish;
        return box.clickedButton() == cancelThem ? MessageAnswer::CancelThem : MessageAnswer::DontQuit;
    }
    if (buttons == MessageButtons::OkSkipStep) {
        QPushButton* ok = box.addButton(QMessageBox::Ok);
        QPushButton* skip =
            box.addButton(QCoreApplication::translate("MessageBox", "Skip This Step"), QMessageBox::ActionRole);
        // Setting a step aside is for good: it takes its own button, never the default answer or Esc.
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
        box.exec();
        return box.clickedButton() == skip ? MessageAnswer::SkipStep : MessageAnswer::Ok;
    }
    if (buttons == MessageButtons::ReplaceKeepBothSkip) {
        QPushButton* replace =
            box.addButton(QCoreApplication::translate("MessageBox", "Replace"), QMessageBox::DestructiveRole);
        QPushButton* keepBoth =
            box.addButton(QCoreApplication::translate("MessageBox", "Keep Both"), QMessageBox::AcceptRole);
        QPushButton* skip = box.addButton(QCoreApplication::translate("MessageBox", "Skip"), QMessageBox::RejectRole);
        // Enter loses nothing; Esc and the close control file nothing.
        box.setDefaultButton(keepBoth);
        box.setEscapeButton(skip);
        box.exec();
        if (box.clickedButton() == replace)
            return MessageAnswer::Replace;
        return box.clickedButton() == keepBoth ? MessageAnswer::KeepBoth : MessageAnswer::Skip;
    }
    QPushButton* retry = box.addButton(QMessageBox::Retry);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(retry);
    box.setEscapeButton(cancel);
    box.exec();
    // The title bar's close control and Esc both land on the escape button, which is Cancel.
    return box.clickedButton() == retry ? MessageAnswer::Retry : MessageAnswer::Cancel;
}
} // namespace

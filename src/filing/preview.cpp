#include "filing/preview.h"

#include "main_window/file_list.h"
#include "main_window/form1.h"
#include "main_window/picture_view.h"
#include "platform/message_box.h"
#include "platform/picture_loader.h"
#include "registry/module1.h"

Preview::Preview(Form1& form) : QObject(&form), m_form(form) {
    connect(m_form.File1, &FileList::fileClicked, this, &Preview::File1_Click);
}

void Preview::File1_Click() {
    // Set before loading, so a file that cannot be shown can still be filed.
    const QString folder = m_form.File1->Path();
    const QString separator = folder.endsWith(u'/') ? QString() : QStringLiteral("/");
    m_form.module().SourcePath = folder + separator + m_form.File1->FileName();

    // Decoded at the size the view draws it, so a large photo costs a fraction of its full decode.
    const PictureLoad load = loadPicture(m_form.module().SourcePath, m_form.Image1->pictureSize());
    if (load.ok()) {
        m_form.Image1->setPicture(load.image);
        return;
    }
    // A missing or unreadable file stays silent; either way the previous picture stays.
    if (load.failure == PictureFailure::NotAPicture)
        messageBox(QStringLiteral("This file type is not supported. Please select a file with the extension .jpg; "
                                  ".gif; .ico; or .bmp."),
                   MessageIcon::None, MessageButtons::Ok, &m_form);
}

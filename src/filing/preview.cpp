#include "filing/preview.h"

#include "filesystem/paths.h"
#include "filing/preview_cache.h"
#include "main_window/file_list.h"
#include "main_window/form1.h"
#include "main_window/picture_view.h"
#include "pictures/picture_loader.h"
#include "platform/message_box.h"
#include "registry/module1.h"

Preview::Preview(Form1& form) : QObject(&form), m_form(form), m_cache(new PreviewCache(6, this)) {
    connect(m_form.File1, &FileList::fileClicked, this, &Preview::File1_Click);
}

void Preview::File1_Click() {
    // Set before loading, so a file that cannot be shown can still be filed.
    m_form.module().SourcePath = joinPath(m_form.File1->Path(), m_form.File1->FileName());

    // Decoded at the size the view draws it, so a large photo costs a fraction of its full decode. The cache
    // gives exactly what decoding the file now would, only sooner when it was decoded ahead.
    const QSize size = m_form.Image1->pictureSize();
    const PictureLoad load = m_cache->load(m_form.module().SourcePath, size);
    prepareNeighbours(size);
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

void Preview::prepareNeighbours(QSize size) {
    // The selection-advance rule makes the next selection predictable: after a Move or a Delete the entry that
    // followed takes this one's place, after filing the last entry the one before is selected, and the arrow
    // keys move by one. Those two are decoded while the user looks at this picture, the following one first.
    const FileList& files = *m_form.File1;
    const int index = files.ListIndex();
    if (index < 0)
        return;
    const QString folder = files.Path();
    QStringList paths;
    for (int neighbour : {index + 1, index - 1}) {
        const QString name = files.List(neighbour);
        if (!name.isEmpty())
            paths << joinPath(folder, name);
    }
    m_cache->prefetch(paths, size);
}

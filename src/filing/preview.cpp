#include "filing/preview.h"

#include "main_window/file_list.h"
#include "main_window/form1.h"

Preview::Preview(Form1& form) : QObject(&form), m_form(form) {
    connect(m_form.File1, &FileList::fileClicked, this, &Preview::File1_Click);
}

void Preview::File1_Click() {}

#pragma once

#include <QObject>

class Form1;

/// Shows the file selected in the main window's file list and records it as the source of the next
/// transfer.
class Preview : public QObject {
    Q_OBJECT
public:
    explicit Preview(Form1& form);

public slots:
    void File1_Click();

private:
    Form1& m_form;
};

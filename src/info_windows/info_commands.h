#pragma once

#include <QObject>

class Form1;

/// The Help and About menu commands.
class InfoCommands : public QObject {
    Q_OBJECT
public:
    explicit InfoCommands(Form1& form);

private slots:
    void mnuFileImage_Click();
    void mnuAboutItemAbout_Click();

private:
    Form1& m_form;
};

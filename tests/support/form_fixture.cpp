/*
 * Opens one main window for a test, and tears it down by closing it and delivering Qt's deferred
 * deletions by hand.
 */
#include "support/form_fixture.h"

#include "registry/targets_file.h"

#include <QApplication>
#include <QTest>

FormFixture::FormFixture(const QString& programFolder)
    : m_programFolder(programFolder.isEmpty() ? folder.path() : programFolder) {
    form = createPictosort(*module, m_programFolder);
    form->show();
    if (!QTest::qWaitForWindowExposed(form))
        qWarning("the main window was not exposed");
}

FormFixture::~FormFixture() {
    closeForm();
    // Any window the test left open (a dialog, Help) goes too, so the next test starts clean.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString FormFixture::targetsFile() const {
    return targetsFilePath(m_programFolder);
}

bool FormFixture::closeForm() {
    if (form)
        form->close();
    // Deferred deletions normally wait for the event loop, so they are delivered here; otherwise
    // the QPointer could still be set when it is read below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return form.isNull();
}

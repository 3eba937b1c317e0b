#include "bench_window.h"

#include "app/pictosort.h"
#include "filing/preview_cache.h"
#include "main_window/dir_list.h"
#include "main_window/file_list.h"
#include "main_window/form1.h"
#include "main_window/picture_view.h"
#include "platform/message_box.h"
#include "registry/module1.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEvent>
#include <QWidget>
#include <QWindow>

PaintProbe::PaintProbe(QWidget* widget) : QObject(widget), m_widget(widget) {
    widget->installEventFilter(this);
}

bool PaintProbe::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_widget && event->type() == QEvent::Paint) {
        ++m_paints;
        if (auto* view = qobject_cast<PictureView*>(m_widget))
            m_pictureKey = view->picture().cacheKey();
    }
    return QObject::eventFilter(watched, event);
}

WindowUnderTest::WindowUnderTest(const QString& programFolder, const QString& folder)
    : m_module(std::make_unique<Module1>()) {
    m_form = createPictosort(*m_module, programFolder);
    m_form->show();
    QDeadlineTimer deadline(10000);
    while (!(m_form->windowHandle() && m_form->windowHandle()->isExposed()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!m_form->windowHandle() || !m_form->windowHandle()->isExposed()) {
        m_error = QStringLiteral("the main window was not exposed");
        return;
    }
    // As a user would: open the folder in the directory list, which points the file list at it.
    m_form->Dir1->setPath(folder);
    settle(*m_form);
    if (QDir(m_form->File1->Path()) != QDir(folder))
        m_error = QStringLiteral("the file list did not open ") + folder;
    else if (m_form->File1->ListCount() == 0)
        m_error = QStringLiteral("the file list lists nothing in ") + folder;
}

WindowUnderTest::~WindowUnderTest() {
    settle(*m_form);
    // Closing deletes the window; let that happen before the state it refers to goes.
    m_form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void settle(Form1& form) {
    QCoreApplication::processEvents();
    if (auto* cache = form.findChild<PreviewCache*>())
        cache->waitForIdle();
    QCoreApplication::processEvents();
}

bool finishPainting(QWidget* widget, const std::function<bool()>& done) {
    QCoreApplication::processEvents();
    if (done())
        return true;
    widget->repaint();
    QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

namespace {
int messages = 0;
QString lastText;
} // namespace

void installMessageCounter() {
    setMessageResponder([](const MessageRequest& request) {
        ++messages;
        lastText = request.text;
        return request.buttons == MessageButtons::RetryCancel ? MessageAnswer::Cancel : MessageAnswer::Ok;
    });
}

int messageCount() {
    return messages;
}
QString lastMessage() {
    return lastText;
}

#include "main_window/accessibility.h"

#include "main_window/picture_view.h"
#include "main_window/status_bar.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {
/// A status bar's text: named by its whole text, which the bar may show cut short.
class StatusTextAccessible : public QAccessibleWidget {
public:
    explicit StatusTextAccessible(StatusText* text) : QAccessibleWidget(text, QAccessible::StatusBar), m_text(text) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && m_text->accessibleName().isEmpty())
            return m_text->fullText();
        return QAccessibleWidget::text(t);
    }

private:
    StatusText* m_text;
};

const char* const Decoration = "pictosortDecoration";

QAccessibleInterface* programInterface(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    // A QFrame is otherwise a "frame", which AT-SPI uses for a window.
    if (widget->property(Decoration).toBool())
        return new QAccessibleWidget(widget, widget->height() <= 2 ? QAccessible::Separator : QAccessible::Client);
    // StatusText has no meta-object of its own: it is asked for as a QLabel.
    if (auto* status = dynamic_cast<StatusText*>(widget))
        return new StatusTextAccessible(status);
    // The handles between the panes: a divider, not a control of unknown kind.
    if (className == QLatin1String("QSplitterHandle"))
        return new QAccessibleWidget(widget, QAccessible::Separator);
    if (className == QLatin1String("PictureView") || className == QLatin1String("SortingView") ||
        className == QLatin1String("Filmstrip"))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    return nullptr;
}
} // namespace

void useProgramAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(programInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

void markDecoration(QWidget* widget) {
    widget->setProperty(Decoration, true);
}

void announceNameChange(QWidget* widget) {
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

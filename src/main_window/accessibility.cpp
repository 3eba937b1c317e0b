#include "main_window/accessibility.h"

#include "main_window/picture_view.h"
#include "main_window/sorting_view.h"
#include "main_window/status_bar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <array>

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

/// A part of the full-screen view that is painted, not a widget: its picture or its line.
class SortingViewPart : public QAccessibleInterface {
public:
    enum Part { Picture, Line };
    SortingViewPart(QAccessibleInterface* view, SortingView* widget, Part part)
        : m_view(view), m_widget(widget), m_part(part) {}

    bool isValid() const override { return m_view->isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view->window(); }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return m_view; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override {
        return m_part == Picture ? QAccessible::Graphic : QAccessible::StatusBar;
    }

    QString text(QAccessible::Text t) const override {
        if (m_part == Line)
            return t == QAccessible::Name ? m_widget->captionText() : QString();
        // The picture: named by its file, described by why it cannot be shown.
        if (t == QAccessible::Name)
            return m_widget->fileName().isEmpty() ? SortingView::tr("No picture") : m_widget->fileName();
        return t == QAccessible::Description ? m_widget->problem() : QString();
    }

    QRect rect() const override {
        const QRect local = m_part == Picture ? m_widget->selectedBox() : m_widget->lineRect();
        return QRect(m_widget->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = !m_widget->isVisible();
        return state;
    }

private:
    QAccessibleInterface* m_view;
    SortingView* m_widget;
    Part m_part;
};

/// The full-screen view: its widgets (the filmstrip), then its picture and its line.
class SortingViewAccessible : public QAccessibleWidget {
public:
    explicit SortingViewAccessible(SortingView* view)
        : QAccessibleWidget(view, QAccessible::Pane), m_parts{new SortingViewPart(this, view, SortingViewPart::Picture),
                                                              new SortingViewPart(this, view, SortingViewPart::Line)} {}

    ~SortingViewAccessible() override {
        // The parts were handed out with ids of the accessibility cache, which deletes them with their id.
        for (SortingViewPart* part : m_parts)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(part));
    }

    int childCount() const override { return QAccessibleWidget::childCount() + int(m_parts.size()); }

    QAccessibleInterface* child(int index) const override {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets)
            return QAccessibleWidget::child(index);
        return index - widgets < int(m_parts.size()) ? m_parts[index - widgets] : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int part = 0; part < int(m_parts.size()); ++part)
            if (child == m_parts[part])
                return QAccessibleWidget::childCount() + part;
        return QAccessibleWidget::indexOfChild(child);
    }

    SortingViewPart* part(int index) const { return m_parts[index]; }

private:
    std::array<SortingViewPart*, 2> m_parts;
};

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
    if (className == QLatin1String("SortingView"))
        return new SortingViewAccessible(static_cast<SortingView*>(widget));
    if (className == QLatin1String("PictureView") || className == QLatin1String("Filmstrip"))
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

void announcePartsChanged(SortingView* view) {
    // Only where a screen reader listens: asking for the interface makes one.
    if (!QAccessible::isActive())
        return;
    auto* iface = dynamic_cast<SortingViewAccessible*>(QAccessible::queryAccessibleInterface(view));
    if (!iface)
        return;
    for (int part : {0, 1}) {
        QAccessibleEvent event(iface->part(part), QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void announceNameChange(QWidget* widget) {
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

#include "platform/solid_buttons.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <qdrawutil.h>

namespace {
class SolidFaceStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element != PE_PanelButtonCommand) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        QRect face = option->rect;
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (button && (button->features & QStyleOptionButton::DefaultButton)) {
            painter->setPen(option->palette.color(QPalette::Shadow));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(face.adjusted(0, 0, -1, -1));
            face.adjust(1, 1, -1, -1);
        }
        const bool sunken = option->state & (State_Sunken | State_On);
        const QBrush fill = option->palette.button();
        qDrawWinButton(painter, face, option->palette, sunken, &fill);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        const auto* list = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        if (control != CC_ComboBox || !list || list->editable) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const QPalette& palette = option->palette;
        const QBrush field = palette.base();
        qDrawWinPanel(painter, option->rect, palette, true, &field);
        // The button takes the room right of the text, inside the edge; the text is drawn in the style's field.
        const QRect text = subControlRect(CC_ComboBox, list, SC_ComboBoxEditField, widget);
        const QRect inside = option->rect.adjusted(2, 2, -2, -2);
        if (list->subControls & SC_ComboBoxArrow) {
            const QRect button = visualRect(list->direction, option->rect,
                                            QRect(QPoint(text.right() + 1, inside.top()), inside.bottomRight()));
            const QBrush face = palette.button();
            qDrawWinButton(painter, button, palette, list->state & State_On, &face);
            QStyleOption arrow = *option;
            arrow.rect = button.adjusted(2, 2, -2, -2);
            proxy()->drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
        }
        // Focus reached by the keyboard, as Fusion shows it: a line of the highlight colour around the text.
        if ((option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange)) {
            painter->save();
            painter->setPen(palette.color(QPalette::Highlight));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(text.adjusted(0, 0, -1, -1));
            painter->restore();
        }
    }
};

/// One style for every solid face, made from the application's style when first needed. It belongs to the
/// application, which deletes it after the last window.
QStyle* solidFaceStyle() {
    static QPointer<QStyle> style;
    if (!style) {
        // Made from the style the application's own forwards to (its name is that style's, not the proxy's).
        const QStyle* base = QApplication::style();
        if (const auto* proxy = qobject_cast<const QProxyStyle*>(base))
            base = proxy->baseStyle();
        style = new SolidFaceStyle(QStyleFactory::create(base->name()));
        style->setParent(qApp);
    }
    return style;
}
} // namespace

void useSolidFace(QPushButton* button) {
    button->setStyle(solidFaceStyle());
}

void useSolidFace(QComboBox* list) {
    list->setStyle(solidFaceStyle());
}

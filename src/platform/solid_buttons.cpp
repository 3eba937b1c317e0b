#include "platform/solid_buttons.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <qdrawutil.h>

namespace {
class SolidButtonStyle : public QProxyStyle {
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
};

/// One style for every solid button, made from the application's style when first needed. It belongs to the
/// application, which deletes it after the last window.
QStyle* solidButtonStyle() {
    static QPointer<QStyle> style;
    if (!style) {
        // Made from the style the application's own forwards to (its name is that style's, not the proxy's).
        const QStyle* base = QApplication::style();
        if (const auto* proxy = qobject_cast<const QProxyStyle*>(base))
            base = proxy->baseStyle();
        style = new SolidButtonStyle(QStyleFactory::create(base->name()));
        style->setParent(qApp);
    }
    return style;
}
} // namespace

void useSolidFace(QPushButton* button) {
    button->setStyle(solidButtonStyle());
}

#include "platform/option_buttons.h"

#include <QEvent>
#include <QKeyEvent>
#include <QRadioButton>

namespace {
class OneTabStop : public QObject {
public:
    OneTabStop(const QList<QRadioButton*>& options, QObject* parent) : QObject(parent), m_options(options) {
        for (QRadioButton* option : m_options) {
            option->installEventFilter(this);
            connect(option, &QAbstractButton::toggled, this, &OneTabStop::moveTabStop);
        }
        moveTabStop();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::FocusOut:
            // Qt gives the tab stop to a button as it takes the focus, chosen or not (an arrow key pressed on
            // one that is not chosen moves the focus without choosing); once the focus has left, the chosen
            // one is the stop again.
            moveTabStop();
            break;
        case QEvent::KeyPress:
            return stepWithArrow(static_cast<QRadioButton*>(watched), static_cast<QKeyEvent*>(event));
        default:
            break;
        }
        return false;
    }

private:
    void moveTabStop() {
        QRadioButton* stop = m_options.value(0);
        for (QRadioButton* option : m_options)
            if (option->isChecked())
                stop = option;
        for (QRadioButton* option : m_options) {
            const Qt::FocusPolicy policy = option->focusPolicy();
            option->setFocusPolicy(option == stop ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                                  : Qt::FocusPolicy(policy & ~Qt::TabFocus));
        }
    }

    bool stepWithArrow(QRadioButton* from, const QKeyEvent* key) {
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        int step = 0;
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            step = from->isRightToLeft() && key->key() == Qt::Key_Left ? 1 : -1;
            break;
        case Qt::Key_Down:
        case Qt::Key_Right:
            step = from->isRightToLeft() && key->key() == Qt::Key_Right ? -1 : 1;
            break;
        default:
            return false;
        }
        const qsizetype to = m_options.indexOf(from) + step;
        // At either end the key is taken all the same, so it does not move the focus out of the choice.
        if (to >= 0 && to < m_options.size() && m_options[to]->isEnabled()) {
            m_options[to]->click();
            m_options[to]->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        }
        return true;
    }

    QList<QRadioButton*> m_options;
};
} // namespace

void makeOneTabStop(const QList<QRadioButton*>& options) {
    if (options.isEmpty())
        return;
    new OneTabStop(options, options.first());
}

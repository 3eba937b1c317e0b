#include "platform/fitted_text.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <functional>

namespace {
/// Kept by the control it fits (its child): the whole text and the control's own tool tip, applied again on
/// each resize and font change.
class TextFitter : public QObject {
public:
    TextFitter(QWidget* control, std::function<void(const QString&)> setText, std::function<QString()> text,
               std::function<int()> room)
        : QObject(control), m_control(control), m_setText(std::move(setText)), m_text(std::move(text)),
          m_room(std::move(room)), m_ownToolTip(control->toolTip()) {
        setObjectName(QStringLiteral("textFitter"));
        control->installEventFilter(this);
    }

    void setFullText(const QString& text) {
        m_fullText = text;
        fit();
    }
    QString fullText() const { return m_fullText; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_control && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)) {
            // A text or tool tip set on the control directly since is the one to fit from now on.
            if (m_text() != m_shown)
                m_fullText = m_text();
            if (m_control->toolTip() != m_shownToolTip)
                m_ownToolTip = m_control->toolTip();
            fit();
        }
        return false;
    }

private:
    void fit() {
        const qsizetype mnemonic = mnemonicAt(m_fullText);
        QString plain = m_fullText;
        if (mnemonic >= 0)
            plain.remove(mnemonic, 1);
        show(m_fullText, m_ownToolTip, QString());
        const QFontMetrics metrics = m_control->fontMetrics();
        const int room = m_room();
        if (metrics.horizontalAdvance(plain) <= room)
            return;
        QString shown = metrics.elidedText(plain, Qt::ElideRight, qMax(0, room));
        // The access key's letter is still shown (not the last, which is the "…"): its mark goes back before it.
        if (mnemonic >= 0 && mnemonic < shown.size() - 1)
            shown.insert(mnemonic, u'&');
        show(shown, m_ownToolTip.isEmpty() ? plain : plain + u'\n' + m_ownToolTip, plain);
    }

    /// Shows `text` and `toolTip`; a screen reader reads `name` (the whole text of a cut one), unless the
    /// control was given a name of its own.
    void show(const QString& text, const QString& toolTip, const QString& name) {
        m_shown = text;
        m_shownToolTip = toolTip;
        m_setText(text);
        m_control->setToolTip(toolTip);
        if (m_control->accessibleName() == m_shownName) {
            m_control->setAccessibleName(name);
            m_shownName = name;
        }
    }

    /// Where the access key's "&" is in `text` ("&&" is a plain "&"); -1 for none.
    static qsizetype mnemonicAt(const QString& text) {
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != u'&')
                continue;
            if (text[i + 1] != u'&')
                return i;
            ++i;
        }
        return -1;
    }

    QWidget* m_control;
    std::function<void(const QString&)> m_setText;
    std::function<QString()> m_text;
    std::function<int()> m_room;
    QString m_ownToolTip;
    QString m_fullText;
    QString m_shown;
    QString m_shownToolTip;
    QString m_shownName;
};

/// The width a button's text has: its style's room for the contents, beside the frame, margins and any
/// check mark.
int textRoom(QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<QRadioButton*>(button))
        contents = QStyle::SE_RadioButtonContents;
    else if (qobject_cast<QCheckBox*>(button))
        contents = QStyle::SE_CheckBoxContents;
    return button->style()->subElementRect(contents, &option, button).width();
}

TextFitter* fitterOf(const QWidget* control) {
    return control->findChild<TextFitter*>(QStringLiteral("textFitter"), Qt::FindDirectChildrenOnly);
}
} // namespace

void setFittedText(QLabel* label, const QString& text) {
    TextFitter* fitter = fitterOf(label);
    if (!fitter)
        fitter = new TextFitter(
            label, [label](const QString& shown) { label->setText(shown); }, [label] { return label->text(); },
            [label] { return label->contentsRect().width() - 2 * label->margin() - qMax(0, label->indent()); });
    fitter->setFullText(text);
}

void setFittedText(QAbstractButton* button, const QString& text) {
    TextFitter* fitter = fitterOf(button);
    if (!fitter)
        fitter = new TextFitter(
            button, [button](const QString& shown) { button->setText(shown); }, [button] { return button->text(); },
            [button] { return textRoom(button); });
    fitter->setFullText(text);
}

QString fullText(const QLabel* label) {
    const TextFitter* fitter = fitterOf(label);
    return fitter ? fitter->fullText() : label->text();
}

QString fullText(const QAbstractButton* button) {
    const TextFitter* fitter = fitterOf(button);
    return fitter ? fitter->fullText() : button->text();
}

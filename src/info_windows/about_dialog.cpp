#include "info_windows/about_dialog.h"

#include "platform/geometry.h"
#include "platform/solid_buttons.h"
#include "resources/dialog_style.h"

#include <QLabel>
#include <QPushButton>
#include <QVersionNumber>

namespace {
// A label in its box, its font made smaller where the text would not fit otherwise.
QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& geometry,
              Qt::Alignment alignment = Qt::AlignLeft, const QFont& font = QFont()) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(geometry);
    l->setAlignment(alignment | Qt::AlignTop);
    l->setWordWrap(true);
    l->setFont(fittedFont(font.resolveMask() ? font : parent->font(), text, geometry.size(), true));
    return l;
}

// The window shows the major and minor version only; the build number stays in the version information.
QString shortVersion() {
    const QVersionNumber version = QVersionNumber::fromString(QStringLiteral(PICTOSORT_VERSION));
    return QString::number(version.majorVersion()) + u'.' + QString::number(version.minorVersion());
}
} // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("aboutDialog"));
    // A fixed dialog border with only a close control. As a dialog with an owner it stays above the main
    // window and has no task bar entry of its own.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Pictosort"));
    setFont(sansFont(8.25));
    setPalette(dialogPalette(palette()));
    setAutoFillBackground(true);
    setFixedSize(twipsSize(3495, 2055));
    move(twipsPoint(5085, 4845));

    m_nameLabel = label(this, "nameLabel", QStringLiteral("Pictosort"), twipsRect(630, 0, 2325, 615), Qt::AlignLeft,
                        arialFont(20.25, true));
    m_versionLabel = label(this, "versionLabel", tr("Ver: %1").arg(shortVersion()), twipsRect(2880, 225, 600, 240));
    m_rightsLabel =
        label(this, "rightsLabel", QStringLiteral(PICTOSORT_RIGHTS), twipsRect(1215, 495, 1140, 240), Qt::AlignHCenter);
    m_makerLabel = label(this, "makerLabel", QStringLiteral(PICTOSORT_MAKER), twipsRect(360, 720, 2850, 255),
                         Qt::AlignHCenter, sansFont(9.75, true));
    m_supportLabel = label(this, "supportLabel",
                           tr("For more info, send E-mail to: %1").arg(QStringLiteral(PICTOSORT_SUPPORT_ADDRESS)),
                           twipsRect(630, 1215, 2310, 375), Qt::AlignHCenter);

    // Enter and Esc both land on OK: the default button, and the dialog's reject() closes it like OK does.
    m_okButton = new QPushButton(tr("&OK"), this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    useSolidFace(m_okButton);
    m_okButton->setGeometry(twipsRect(1170, 1665, 1080, 345));
    m_okButton->setDefault(true);
    m_okButton->setFocus();

    connect(m_okButton, &QPushButton::clicked, this, &QWidget::close);
}

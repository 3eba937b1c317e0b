// The application's style: Fusion with the menu bar's overflow button and the group box's frame drawn in code,
// so a window made of them loads no image plugin; the solid buttons are still made from Fusion.

#include "platform/program_style.h"
#include "platform/solid_buttons.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QMainWindow>
#include <QMenuBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

namespace {
/// The image plugins mapped into this process.
QStringList loadedImagePlugins() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("<cannot read /proc/self/maps>")};
    QStringList plugins;
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (line.contains("/imageformats/"))
            plugins.append(QString::fromLocal8Bit(line.mid(line.indexOf('/'))));
    plugins.removeDuplicates();
    return plugins;
}
} // namespace

class TestProgramStyle : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void aWindowOfMenusAndGroupBoxesLoadsNoImagePlugin();
    void solidButtonsAreStillFusion();
};

void TestProgramStyle::initTestCase() {
    useProgramStyle();
}

void TestProgramStyle::aWindowOfMenusAndGroupBoxesLoadsNoImagePlugin() {
    QCOMPARE(loadedImagePlugins(), QStringList());
    QMainWindow window;
    // Too many menus for the bar's width, so its overflow button shows.
    for (int i = 0; i < 12; ++i)
        window.menuBar()->addMenu(QStringLiteral("Menu %1").arg(i));
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    auto* group = new QGroupBox(QStringLiteral("Transfer Method"));
    auto* inside = new QVBoxLayout(group);
    inside->addWidget(new QRadioButton(QStringLiteral("Copy")));
    inside->addWidget(new QRadioButton(QStringLiteral("Move")));
    layout->addWidget(group);
    layout->addWidget(new QGroupBox);
    window.setCentralWidget(central);
    window.resize(200, 160);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage shot = window.grab().toImage();
    QVERIFY(!shot.isNull());

    QCOMPARE(loadedImagePlugins(), QStringList());
    auto* overflow = window.menuBar()->findChild<QWidget*>(QStringLiteral("qt_menubar_ext_button"));
    QVERIFY(overflow && overflow->isVisible());
    const QIcon chevrons = QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    QVERIFY(!chevrons.pixmap(16, 16).isNull());
    // The frame is drawn: its line is darker than the window behind it.
    const QPoint left = group->mapTo(&window, QPoint(1, group->height() / 2));
    QVERIFY(qGray(shot.pixel(left)) < qGray(shot.pixel(left - QPoint(1, 0))));
}

void TestProgramStyle::solidButtonsAreStillFusion() {
    QPushButton button(QStringLiteral("Delete File"));
    useSolidFace(&button);
    const auto* solid = qobject_cast<const QProxyStyle*>(button.style());
    QVERIFY(solid);
    QCOMPARE(solid->baseStyle()->name(), QStringLiteral("fusion"));
}

QTEST_MAIN(TestProgramStyle)
#include "tst_program_style.moc"

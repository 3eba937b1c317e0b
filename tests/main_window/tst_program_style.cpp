// The application's style: Fusion with the menu bar's overflow button and the group box's frame drawn in code,
// so a window made of them loads no image plugin; tall scroll bars and group boxes painted without handing
// anything to Qt's worker threads, whether they exist yet or not, the scroll bars pixel for pixel as Fusion
// paints them; the solid buttons are still made from Fusion.

#include "platform/program_style.h"
#include "platform/solid_buttons.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QMainWindow>
#include <QMap>
#include <QMenuBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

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

/// Qt's painting workers, the threads of its pools, by thread id, each with how often it has stopped running
/// (its voluntary and forced context switches), or -1 while it runs. A worker handed a piece of a paint runs
/// and stops again, and one started for it is new.
QMap<QString, qint64> paintingWorkers() {
    QMap<QString, qint64> workers;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& id : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(id + QStringLiteral("/comm")));
        if (!name.open(QIODevice::ReadOnly) || name.readAll().trimmed() != "Thread (pooled)")
            continue;
        QFile status(tasks.filePath(id + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly))
            continue; // it ended meanwhile
        qint64 stops = 0;
        bool sleeping = false;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("State:"))
                sleeping = line.contains("(sleeping)");
            else if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                stops += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
        workers.insert(id, sleeping ? stops : -1);
    }
    return workers;
}

/// True when no worker runs, so none is still finishing a piece of an earlier paint.
bool atRest(const QMap<QString, qint64>& workers) {
    return !workers.values().contains(-1);
}

/// The workers that are new in `after` or ran since `before`; those that ended (an idle worker ends after half
/// a minute) are left out.
QStringList workersThatRan(const QMap<QString, qint64>& before, const QMap<QString, qint64>& after) {
    QStringList ran;
    for (auto worker = after.cbegin(); worker != after.cend(); ++worker)
        if (!before.contains(worker.key()))
            ran << QStringLiteral("worker %1 started").arg(worker.key());
        else if (before.value(worker.key()) != worker.value())
            ran << QStringLiteral("worker %1 ran").arg(worker.key());
    return ran;
}

QImage rendered(QWidget& widget, qreal ratio = 1.0) {
    QImage image(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    widget.render(&image);
    return image;
}
} // namespace

class TestProgramStyle : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void tallControlsPaintOnTheUiThread();
    void scrollBarsArePaintedAsFusionPaintsThem_data();
    void scrollBarsArePaintedAsFusionPaintsThem();
    void aWindowOfMenusAndGroupBoxesLoadsNoImagePlugin();
    void solidButtonsAreStillFusion();
};

void TestProgramStyle::initTestCase() {
    useProgramStyle();
}

void TestProgramStyle::tallControlsPaintOnTheUiThread() {
    QScrollBar tall(Qt::Vertical);
    tall.setRange(0, 100);
    tall.resize(16, 300);
    QScrollBar wide(Qt::Horizontal);
    wide.setRange(0, 100);
    wide.resize(300, 16);
    QGroupBox group(QStringLiteral("Transfer Method"));
    group.resize(150, 200);
    // Plain Fusion hands a scroll bar as tall over to Qt's workers: from here on they exist, whatever ran before,
    // and the count below is shown to see a handover. Each count is taken once no worker is still finishing a
    // piece of a paint.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QScrollBar plain(Qt::Vertical);
    plain.setStyle(fusion.get());
    plain.setRange(0, 100);
    plain.resize(tall.size());
    QMap<QString, qint64> workers;
    QTRY_VERIFY(atRest(workers = paintingWorkers()));
    const QMap<QString, qint64> beforePlain = workers;
    rendered(plain);
    QTRY_VERIFY(atRest(workers = paintingWorkers()));
    QVERIFY2(!workersThatRan(beforePlain, workers).isEmpty(),
             "plain Fusion painted a tall scroll bar without Qt's workers: this test would see nothing");

    const QMap<QString, qint64> before = workers;
    rendered(tall);
    rendered(tall, 2.0);
    rendered(wide);
    rendered(group, 2.0);
    const QImage drawnGroup = rendered(group);
    QTRY_VERIFY(atRest(workers = paintingWorkers()));
    const QStringList ran = workersThatRan(before, workers);
    QVERIFY2(ran.isEmpty(), qPrintable(ran.join(QStringLiteral(", "))));
    // The frame's line is there along the whole side, band after band, darker than the inside beside it.
    for (int y = 30; y < 195; y += 7)
        QVERIFY2(qGray(drawnGroup.pixel(1, y)) < qGray(drawnGroup.pixel(3, y)),
                 qPrintable(QStringLiteral("row %1").arg(y)));
}

void TestProgramStyle::scrollBarsArePaintedAsFusionPaintsThem_data() {
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("value");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("short, drawn whole") << Qt::Vertical << QSize(16, 80) << 30 << 1.0;
    QTest::newRow("tall, at the top") << Qt::Vertical << QSize(16, 301) << 0 << 1.0;
    QTest::newRow("tall, handle across a band's edge") << Qt::Vertical << QSize(16, 301) << 37 << 1.0;
    QTest::newRow("tall, at the end") << Qt::Vertical << QSize(16, 301) << 100 << 1.0;
    QTest::newRow("tall, on a screen at scale 2") << Qt::Vertical << QSize(16, 301) << 37 << 2.0;
    QTest::newRow("tall, on a screen at scale 1.25") << Qt::Vertical << QSize(16, 301) << 37 << 1.25;
    QTest::newRow("tall, on a screen at scale 1.5") << Qt::Vertical << QSize(16, 301) << 37 << 1.5;
    QTest::newRow("long and horizontal") << Qt::Horizontal << QSize(400, 16) << 50 << 1.0;
}

void TestProgramStyle::scrollBarsArePaintedAsFusionPaintsThem() {
    QFETCH(Qt::Orientation, orientation);
    QFETCH(QSize, size);
    QFETCH(int, value);
    QFETCH(qreal, ratio);
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QScrollBar ours(orientation);
    QScrollBar fusions(orientation);
    fusions.setStyle(fusion.get());
    for (QScrollBar* bar : {&ours, &fusions}) {
        bar->setRange(0, 100);
        bar->setPageStep(20);
        bar->setValue(value);
        bar->resize(size);
    }
    QCOMPARE(rendered(ours, ratio), rendered(fusions, ratio));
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

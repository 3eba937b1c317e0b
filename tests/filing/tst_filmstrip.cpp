// The filmstrip of the full-screen view: the pictures around the current one, following the file list through
// filing, Delete and Undo, a click selecting, the choice remembered; through the real window on pictures made
// for each test.

#include "filing/sorting_fixture.h"
#include "main_window/filmstrip.h"
#include "main_window/sorting_view.h"
#include "registry/settings.h"

#include <QAction>

#include <atomic>
#include <memory>

using namespace sorting;

namespace {
/// A window on nine pictures p0.jpg … p8.jpg (each colourOf(n)) with one target, the filmstrip on, in the
/// full-screen view on `row`.
struct StripSorting : Sorting {
    explicit StripSorting(int row = 4) {
        addTarget(QStringLiteral("T0"), targetFolder(QStringLiteral("T0")));
        QStringList names;
        for (int n = 0; n < 9; ++n)
            names << QStringLiteral("p%1.jpg").arg(n);
        showPictures(names);
        clickFile(row);
        widget<QAction>(mainWindow(), "filmstripAction")->trigger();
        widget<QAction>(mainWindow(), "sortFullScreenAction")->trigger();
        // The platform gives the window the screen's size when it acts on the full-screen state, and the strip
        // then lays out its slots at its new width.
        const bool laidOut = QTest::qWaitFor([this] {
            return view()->size() == mainWindow()->screen()->geometry().size() &&
                   strip()->shownRows().size() == strip()->slotCount();
        });
        if (!laidOut)
            qWarning("the full-screen view never covered the screen");
    }

    SortingView* view() const { return widget<SortingView>(mainWindow(), "sortingView"); }
    Filmstrip* strip() const { return widget<Filmstrip>(mainWindow(), "filmstrip"); }

    /// The names in the strip's slotTotal, empty text for an empty slot.
    QStringList stripNames() const {
        QStringList names;
        for (int row : strip()->shownRows())
            names << (row < 0 ? QString() : files()->fileName(row));
        return names;
    }
    QString currentInStrip() const {
        const int slot = strip()->currentSlot();
        return slot < 0 ? QString() : stripNames()[slot];
    }
};

bool shows(const QImage& image, const QColor& colour) {
    if (image.isNull())
        return false;
    const QColor seen = image.pixelColor(image.width() / 2, image.height() / 2);
    return qAbs(seen.red() - colour.red()) < 40 && qAbs(seen.green() - colour.green()) < 40 &&
           qAbs(seen.blue() - colour.blue()) < 40;
}

/// Whether every filled slot of the strip has its own file's picture (p<n>.jpg is colourOf(n)).
bool everyThumbnailShown(const StripSorting& s) {
    const QStringList names = s.stripNames();
    for (int slot = 0; slot < names.size(); ++slot) {
        if (names[slot].isEmpty())
            continue;
        const int n = names[slot].mid(1, 1).toInt();
        if (!shows(s.strip()->thumbnail(slot), colourOf(n)))
            return false;
    }
    return true;
}
} // namespace

class TestFilmstrip : public QObject {
    Q_OBJECT
private slots:
    void showsThePicturesAroundTheCurrentOne();
    void followsFilingDeleteAndUndo_data();
    void followsFilingDeleteAndUndo();
    void pictureGoneForAMomentIsDecodedWhenBack();
    void clickSelectsThePicture();
    void choiceIsRememberedAndOffHidesTheStrip();
};

void TestFilmstrip::showsThePicturesAroundTheCurrentOne() {
    StripSorting s(4);
    QVERIFY(s.mainWindow()->isSortingFullScreen());
    QTRY_VERIFY(s.strip()->isVisible());
    const int slotTotal = s.strip()->slotCount();
    QVERIFY2(slotTotal >= 5 && slotTotal % 2 == 1, qPrintable(QString::number(slotTotal)));
    QTRY_COMPARE(s.strip()->currentSlot(), slotTotal / 2);
    QCOMPARE(s.currentInStrip(), QStringLiteral("p4.jpg"));
    // Neighbours in the list's order on both sides.
    const QStringList names = s.stripNames();
    QCOMPARE(names[slotTotal / 2 - 1], QStringLiteral("p3.jpg"));
    QCOMPARE(names[slotTotal / 2 + 1], QStringLiteral("p5.jpg"));
    QTRY_VERIFY(everyThumbnailShown(s));
    // The strip takes its room from the picture, not from the line below it.
    QVERIFY(s.strip()->geometry().bottom() < s.view()->height());
    QVERIFY(s.view()->pictureSize().height() / s.view()->devicePixelRatioF() <=
            s.view()->height() - s.strip()->height());

    // A capture is marked with how many files go along.
    QVERIFY(writeFile(s.picture(QStringLiteral("p5.CR2"))));
    widget<QAction>(s.mainWindow(), "refreshAction")->trigger();
    QTRY_COMPARE(s.strip()->companionCount(slotTotal / 2 + 1), 1);
    QCOMPARE(s.strip()->companionCount(slotTotal / 2), 0);
    // A picture changed on disk is decoded again.
    QVERIFY(writePicture(s.picture(QStringLiteral("p3.jpg")), Qt::white));
    widget<QAction>(s.mainWindow(), "refreshAction")->trigger();
    QTRY_VERIFY(shows(s.strip()->thumbnail(slotTotal / 2 - 1), Qt::white));

    // Near the first entry the slots before it stay empty, and the current one stays in the middle.
    QTest::keyClick(s.view(), Qt::Key_Home);
    QTRY_COMPARE(s.currentInStrip(), QStringLiteral("p0.jpg"));
    QCOMPARE(s.strip()->currentSlot(), slotTotal / 2);
    QVERIFY(s.stripNames()[slotTotal / 2 - 1].isEmpty());
    QTRY_VERIFY(shows(s.strip()->thumbnail(slotTotal / 2), colourOf(0)));
}

void TestFilmstrip::followsFilingDeleteAndUndo_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("filed by its key") << int(Qt::Key_1);
    QTest::newRow("deleted") << int(Qt::Key_Delete);
}

void TestFilmstrip::followsFilingDeleteAndUndo() {
    QFETCH(int, key);
    StripSorting s(4);
    QTRY_COMPARE(s.currentInStrip(), QStringLiteral("p4.jpg"));
    QTest::keyClick(s.view(), Qt::Key(key));
    QVERIFY(!QFile::exists(s.picture(QStringLiteral("p4.jpg"))));
    // It leaves the strip, and the next one takes its place in the middle.
    QTRY_COMPARE(s.currentInStrip(), QStringLiteral("p5.jpg"));
    QVERIFY(!s.stripNames().contains(QStringLiteral("p4.jpg")));
    QCOMPARE(s.strip()->currentSlot(), s.strip()->slotCount() / 2);
    QTRY_VERIFY(everyThumbnailShown(s));

    widget<QAction>(s.mainWindow(), "undoAction")->trigger();
    QVERIFY(s.window.settle());
    QTRY_VERIFY(QFile::exists(s.picture(QStringLiteral("p4.jpg"))));
    QTRY_VERIFY(s.stripNames().contains(QStringLiteral("p4.jpg")));
    QCOMPARE(s.currentInStrip(), s.files()->fileName());
    QTRY_VERIFY(everyThumbnailShown(s));
}

void TestFilmstrip::pictureGoneForAMomentIsDecodedWhenBack() {
    // A picture moved away while its small picture is decoded, and back under its name as it was (an Undo
    // does that): it is decoded again, not kept as one that cannot be shown.
    StripSorting s(4);
    QTRY_VERIFY(everyThumbnailShown(s));
    const QString picture = s.picture(QStringLiteral("p4.jpg"));
    const QString away = picture + QStringLiteral(".away");
    QVERIFY(writePicture(picture, Qt::white));
    QVERIFY(writePicture(s.picture(QStringLiteral("p5.jpg")), Qt::black));
    // Before each decode: p4.jpg, the one in the middle, goes before its own and comes back before p5.jpg's.
    auto gateCalls = std::make_shared<std::atomic<int>>(0);
    s.mainWindow()->setFilmstripDecodeGate([gateCalls, picture, away] {
        const int call = ++*gateCalls;
        if (call == 1)
            QFile::rename(picture, away);
        else if (call == 2)
            QFile::rename(away, picture);
    });
    widget<QAction>(s.mainWindow(), "refreshAction")->trigger();
    const int middle = s.strip()->slotCount() / 2;
    QTRY_VERIFY(shows(s.strip()->thumbnail(middle + 1), Qt::black));
    QVERIFY(gateCalls->load() >= 2);
    QVERIFY(QFile::exists(picture));
    widget<QAction>(s.mainWindow(), "refreshAction")->trigger();
    QTRY_VERIFY(shows(s.strip()->thumbnail(middle), Qt::white));
}

void TestFilmstrip::clickSelectsThePicture() {
    StripSorting s(4);
    QTRY_COMPARE(s.currentInStrip(), QStringLiteral("p4.jpg"));
    const int middle = s.strip()->currentSlot();
    QTest::mouseClick(s.strip(), Qt::LeftButton, {}, s.strip()->slotRect(middle + 2).center());
    QCOMPARE(s.files()->fileName(), QStringLiteral("p6.jpg"));
    QTRY_VERIFY(shows(s.view()->picture(), colourOf(6)));
    QTRY_COMPARE(s.currentInStrip(), QStringLiteral("p6.jpg"));
    QCOMPARE(s.strip()->currentSlot(), middle);
    // A double-click selects the picture once, though the strip has moved another under the pointer by its
    // second press (as a user's double-click is slower than the strip).
    const QPoint left = s.strip()->slotRect(middle - 1).center();
    const auto press = [&](QEvent::Type type, quint64 time) {
        QMouseEvent event(type, left, s.strip()->mapToGlobal(left), Qt::LeftButton, Qt::LeftButton, {});
        event.setTimestamp(time);
        QCoreApplication::sendEvent(s.strip(), &event);
    };
    const quint64 start = 1000000;
    press(QEvent::MouseButtonPress, start);
    press(QEvent::MouseButtonRelease, start + 60);
    QCOMPARE(s.files()->fileName(), QStringLiteral("p5.jpg"));
    QTRY_COMPARE(s.currentInStrip(), QStringLiteral("p5.jpg"));
    press(QEvent::MouseButtonPress, start + 150);
    press(QEvent::MouseButtonDblClick, start + 150);
    press(QEvent::MouseButtonRelease, start + 210);
    QCOMPARE(s.files()->fileName(), QStringLiteral("p5.jpg"));
    // A press later than a double-click is a click of its own.
    press(QEvent::MouseButtonPress, start + 5000);
    press(QEvent::MouseButtonRelease, start + 5060);
    QCOMPARE(s.files()->fileName(), QStringLiteral("p4.jpg"));
    QTRY_COMPARE(s.currentInStrip(), QStringLiteral("p4.jpg"));
    // The keys go on working in the view after the clicks.
    QTest::keyClick(s.view(), Qt::Key_Right);
    QCOMPARE(s.files()->fileName(), QStringLiteral("p5.jpg"));
}

void TestFilmstrip::choiceIsRememberedAndOffHidesTheStrip() {
    QTemporaryDir config;
    const QString file = config.filePath(QStringLiteral("pictosort.conf"));
    {
        Settings settings(file);
        MainWindowFixture f({}, {}, &settings);
        QAction* action = widget<QAction>(f.mainWindow, "filmstripAction");
        QVERIFY(action->isCheckable());
        QVERIFY(!action->isChecked());
        widget<QAction>(f.mainWindow, "sortFullScreenAction")->trigger();
        auto* strip = widget<Filmstrip>(f.mainWindow, "filmstrip");
        QVERIFY(!strip->isVisible());
        const QSize without = widget<SortingView>(f.mainWindow, "sortingView")->pictureSize();
        action->trigger();
        QVERIFY(strip->isVisible());
        QVERIFY(widget<SortingView>(f.mainWindow, "sortingView")->pictureSize().height() < without.height());
        QVERIFY(f.closeMainWindow());
    }
    Settings settings(file);
    MainWindowFixture again({}, {}, &settings);
    QVERIFY(widget<QAction>(again.mainWindow, "filmstripAction")->isChecked());
    widget<QAction>(again.mainWindow, "sortFullScreenAction")->trigger();
    QVERIFY(widget<Filmstrip>(again.mainWindow, "filmstrip")->isVisible());
    // Off again, the strip goes.
    widget<QAction>(again.mainWindow, "filmstripAction")->trigger();
    QVERIFY(!widget<Filmstrip>(again.mainWindow, "filmstrip")->isVisible());
}

QTEST_MAIN(TestFilmstrip)
#include "tst_filmstrip.moc"

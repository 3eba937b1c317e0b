// View › Order by Date Taken: the file list in the order its pictures were taken (their EXIF, read in the decoder
// helpers; the modification time of a picture without one), names that tie in their natural order, the selected
// picture kept selected and in its place; the status line's date of the shown picture.

#include "browsing/date_fixtures.h"
#include "main_window/status_bar.h"
#include "pictures/decoder_helper.h"
#include "pictures/picture_fixtures.h"
#include "registry/settings.h"
#include "support/main_window_fixture.h"
#include "support/test_files.h"

#include "filesystem/test_hooks.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <mutex>

namespace {
QStringList listed(const FileList* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names.append(list->fileName(i));
    return names;
}

QDateTime local(const QString& text) {
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

/// One picture of a case: its name, its EXIF date taken ("" for none, and then its modification time says),
/// its sub-seconds.
struct Taken {
    Taken() = default;
    Taken(const char* name_, const QString& exif_, const QString& subSeconds_ = {},
          const QString& modified_ = QStringLiteral("2019-01-01 00:00:00"))
        : name(QString::fromUtf8(name_)), exif(exif_), subSeconds(subSeconds_), modified(modified_) {}
    Taken(const QString& name_, const QString& exif_) : name(name_), exif(exif_) {}

    QString name;
    QString exif;
    QString subSeconds;
    QString modified = QStringLiteral("2019-01-01 00:00:00");
    QColor colour = QColor(40, 120, 200);
};

/// Writes the pictures into `folder` (a name with a folder into that subfolder): a JPEG or TIFF by the name's
/// extension.
bool writeAll(const QString& folder, const QList<Taken>& pictures) {
    for (const Taken& picture : pictures) {
        const QString path = QDir(folder).filePath(picture.name);
        const char* format = picture.name.endsWith(QLatin1String(".tif")) ? "tif" : "jpg";
        if (!QDir().mkpath(QFileInfo(path).path()) ||
            !writePictureTaken(path, format, picture.exif, picture.subSeconds, picture.colour) ||
            !setModified(path, local(picture.modified)))
            return false;
    }
    return true;
}

/// The date taken `hours` after the first of 2020, as EXIF writes it.
QString hoursIn(int hours) {
    return QDateTime(QDate(2020, 1, 1), QTime(0, 0))
        .addSecs(3600 * hours)
        .toString(QStringLiteral("yyyy:MM:dd HH:mm:ss"));
}

bool near(QRgb pixel, const QColor& colour) {
    return qAbs(qRed(pixel) - colour.red()) <= 40 && qAbs(qGreen(pixel) - colour.green()) <= 40 &&
           qAbs(qBlue(pixel) - colour.blue()) <= 40;
}

/// Whether the preview shows `colour` as the picture beside the selected one.
bool secondShows(const QWidget* window, const QColor& colour) {
    const QImage second = preview(window)->secondPicture();
    return !second.isNull() && near(second.pixel(second.rect().center()), colour);
}

QString pairWords(const QWidget* window) {
    auto* label = widget<StatusText>(window, "pairLabel");
    return label ? label->fullText() : QStringLiteral("(no pair label)");
}

QString dateTaken(const QWidget* window) {
    auto* label = widget<StatusText>(window, "dateTakenLabel");
    return label ? label->fullText() : QStringLiteral("(no date label)");
}

/// A window on a folder of pictures, Order by Date Taken chosen through the menu and settled.
struct DateOrdered {
    QTemporaryDir pictures;
    std::unique_ptr<MainWindowFixture> f;
    FileList* list = nullptr;

    bool open(const QList<Taken>& content, const QString& selected = {}) {
        if (!writeAll(pictures.path(), content))
            return false;
        f = std::make_unique<MainWindowFixture>(QString(), StartPlace{pictures.path(), selected});
        list = fileList(f->mainWindow);
        return list != nullptr;
    }

    /// Chooses an order through the View menu and waits until the list has settled into it.
    bool order(const char* action) {
        QSignalSpy settled(list, &FileList::dateOrderSettled);
        widget<QAction>(f->mainWindow, action)->trigger();
        return !list->orderByDateTaken() || settled.wait(20000);
    }
};
} // namespace

class TestDateOrder : public QObject {
    Q_OBJECT
private slots:
    void ordersByDateTaken_data();
    void ordersByDateTaken();
    void heicDateIsRead();
    void switchingKeepsTheSelectedPictureInPlace();
    void theNewNeighboursAreDecodedAhead();
    void statusLineShowsTheDateTaken();
    void orderIsRemembered();
    void crashingHelperCostsOnlyTheDate();
    void subfoldersSettleIntoOneDateOrder_data();
    void subfoldersSettleIntoOneDateOrder();
    void severalSelectedStaySelected();
    void comparedPairFollowsTheNewOrder();
};

void TestDateOrder::ordersByDateTaken_data() {
    QTest::addColumn<QList<Taken>>("pictures");
    QTest::addColumn<QStringList>("ordered");
    using L = QStringList;
    QTest::newRow("dates, not names") << QList<Taken>{{"a.jpg", "2022:01:01 10:00:00"},
                                                      {"b.jpg", "2021:01:01 10:00:00"},
                                                      {"c.jpg", "2020:01:01 10:00:00"}}
                                      << L{"c.jpg", "b.jpg", "a.jpg"};
    QTest::newRow("no EXIF: the modification time") << QList<Taken>{{"a.jpg", "2021:06:01 12:00:00"},
                                                                    {"b.jpg", "", "", "2021-01-01 08:00:00"},
                                                                    {"c.jpg", "", "", "2022-01-01 08:00:00"}}
                                                    << L{"b.jpg", "a.jpg", "c.jpg"};
    QTest::newRow("equal dates keep the natural name order") << QList<Taken>{{"IMG_10.jpg", "2021:05:05 05:05:05"},
                                                                             {"IMG_2.jpg", "2021:05:05 05:05:05"},
                                                                             {"IMG_1.jpg", "2021:05:05 05:05:05"},
                                                                             {"A.jpg", "2021:05:05 05:05:06"}}
                                                             << L{"IMG_1.jpg", "IMG_2.jpg", "IMG_10.jpg", "A.jpg"};
    // "9" is nine tenths, "25" a quarter, "250" the same quarter: the order is by the fraction, not its digits.
    QTest::newRow("sub-seconds within one second") << QList<Taken>{{"a.jpg", "2021:05:05 05:05:05", "9"},
                                                                   {"b.jpg", "2021:05:05 05:05:05", "250"},
                                                                   {"c.jpg", "2021:05:05 05:05:05", "25"},
                                                                   {"d.jpg", "2021:05:05 05:05:05"}}
                                                   << L{"d.jpg", "b.jpg", "c.jpg", "a.jpg"};
    QTest::newRow("TIFF among JPEGs") << QList<Taken>{{"a.tif", "2023:01:01 00:00:00"},
                                                      {"b.jpg", "2022:01:01 00:00:00"}}
                                      << L{"b.jpg", "a.tif"};
    // A camera never set writes zeros: no date, so its file's time.
    QTest::newRow("a date of zeros is none")
        << QList<Taken>{{"a.jpg", "0000:00:00 00:00:00", "", "2030-01-01 00:00:00"}, {"b.jpg", "2021:01:01 00:00:00"}}
        << L{"b.jpg", "a.jpg"};
}

void TestDateOrder::ordersByDateTaken() {
    QFETCH(QList<Taken>, pictures);
    QFETCH(QStringList, ordered);
    DateOrdered d;
    QVERIFY(d.open(pictures));
    const QStringList before = listed(d.list);
    QVERIFY(d.order("orderByDateAction"));
    QCOMPARE(listed(d.list), ordered);
    // Order by Name is the order of before.
    QVERIFY(d.order("orderByNameAction"));
    QCOMPARE(listed(d.list), before);
}

void TestDateOrder::heicDateIsRead() {
    QString why;
    const QByteArray heic = heicWithExif(QImage(QSize(64, 48), QImage::Format_RGB32),
                                         exifWithDate(QStringLiteral("2020:02:02 02:02:02")), &why);
    if (heic.isEmpty())
        QSKIP(qPrintable(why));
    DateOrdered d;
    QVERIFY(d.open({{"a.jpg", "2021:01:01 00:00:00"}}));
    QVERIFY(writeFile(d.pictures.filePath(QStringLiteral("b.heic")), heic));
    QVERIFY(setModified(d.pictures.filePath(QStringLiteral("b.heic")), local(QStringLiteral("2025-01-01 00:00:00"))));
    d.list->refresh();
    QTRY_COMPARE(d.list->count(), 2);
    QVERIFY(d.order("orderByDateAction"));
    QCOMPARE(listed(d.list), (QStringList{"b.heic", "a.jpg"}));
    QVERIFY(d.list->setCurrentRow(0));
    QTRY_COMPARE(dateTaken(d.f->mainWindow), QStringLiteral("Taken 2020-02-02 02:02:02"));
}

void TestDateOrder::switchingKeepsTheSelectedPictureInPlace() {
    // Names in one order, dates in the opposite: every entry moves, the selected one among them.
    QList<Taken> pictures;
    for (int i = 0; i < 60; ++i)
        pictures.append({QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')),
                         QDateTime(QDate(2020, 1, 1), QTime(0, 0))
                             .addSecs(3600 * (60 - i))
                             .toString(QStringLiteral("yyyy:MM:dd HH:mm:ss"))});
    DateOrdered d;
    QVERIFY(d.open(pictures, QStringLiteral("IMG_0040.jpg")));
    QTRY_COMPARE(d.list->fileName(), QStringLiteral("IMG_0040.jpg"));
    d.list->scrollTo(d.list->model()->index(d.list->currentRow(), 0), QAbstractItemView::PositionAtCenter);
    QSignalSpy selections(d.f->mainWindow.data(), &MainWindow::fileSelected);
    for (const char* action : {"orderByDateAction", "orderByNameAction", "orderByDateAction"}) {
        const int row = d.list->currentRow();
        const QRect place = d.list->visualRect(d.list->model()->index(row, 0));
        QVERIFY(d.list->viewport()->rect().contains(place));
        QVERIFY(d.order(action));
        QCOMPARE(d.list->fileName(), QStringLiteral("IMG_0040.jpg"));
        QVERIFY(d.list->currentRow() != row);
        QCOMPARE(d.list->visualRect(d.list->model()->index(d.list->currentRow(), 0)).top(), place.top());
    }
    QCOMPARE(d.list->currentRow(), 19);
    // The same picture stayed selected: nothing asked the preview for another.
    QCOMPARE(selections.count(), 0);
}

void TestDateOrder::theNewNeighboursAreDecodedAhead() {
    // Dates in an order unlike the names' (7 is prime to 60): after the list settles, the entry that follows the
    // selected one is another, far from it by name, and is decoded ahead as the one a Move shows next.
    QList<Taken> pictures;
    for (int i = 0; i < 60; ++i)
        pictures.append({QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')),
                         QDateTime(QDate(2020, 1, 1), QTime(0, 0))
                             .addSecs(60 * (i * 7 % 60))
                             .toString(QStringLiteral("yyyy:MM:dd HH:mm:ss"))});
    std::mutex mutex;
    QStringList decoded;
    setAfterBackgroundDecodeForTest([&](const QString& path) {
        const std::lock_guard lock(mutex);
        decoded.append(QFileInfo(path).fileName());
    });
    const auto forget = qScopeGuard([] { setAfterBackgroundDecodeForTest({}); });
    DateOrdered d;
    QVERIFY(d.open(pictures, QStringLiteral("IMG_0040.jpg")));
    QTRY_COMPARE(d.list->fileName(), QStringLiteral("IMG_0040.jpg"));
    QTRY_VERIFY([&] {
        const std::lock_guard lock(mutex);
        return decoded.contains(QStringLiteral("IMG_0041.jpg"));
    }());
    QVERIFY(d.order("orderByDateAction"));
    QCOMPARE(d.list->fileName(d.list->currentRow() + 1), QStringLiteral("IMG_0023.jpg"));
    QTRY_VERIFY([&] {
        const std::lock_guard lock(mutex);
        return decoded.contains(QStringLiteral("IMG_0023.jpg"));
    }());
}

void TestDateOrder::statusLineShowsTheDateTaken() {
    DateOrdered d;
    QVERIFY(d.open({{"a.jpg", "2021:03:04 05:06:07", "5"}, {"b.jpg", "", "", "2018-07-08 09:10:11"}}));
    QVERIFY(d.list->setCurrentRow(0));
    QTRY_COMPARE(dateTaken(d.f->mainWindow), QStringLiteral("Taken 2021-03-04 05:06:07"));
    QVERIFY(d.list->setCurrentRow(1));
    QTRY_COMPARE(dateTaken(d.f->mainWindow), QStringLiteral("Modified 2018-07-08 09:10:11"));
}

void TestDateOrder::orderIsRemembered() {
    QTemporaryDir config;
    const QString file = config.filePath(QStringLiteral("pictosort.conf"));
    QTemporaryDir pictures;
    QVERIFY(writeAll(pictures.path(), {{"a.jpg", "2022:01:01 00:00:00"}, {"b.jpg", "2021:01:01 00:00:00"}}));
    {
        Settings settings(file);
        MainWindowFixture f(QString(), StartPlace{pictures.path(), {}}, &settings);
        QVERIFY(widget<QAction>(f.mainWindow, "orderByNameAction")->isChecked());
        widget<QAction>(f.mainWindow, "orderByDateAction")->trigger();
        QVERIFY(f.closeMainWindow());
    }
    Settings settings(file);
    MainWindowFixture again(QString(), StartPlace{pictures.path(), {}}, &settings);
    QVERIFY(widget<QAction>(again.mainWindow, "orderByDateAction")->isChecked());
    QTRY_COMPARE(listed(fileList(again.mainWindow)), (QStringList{"b.jpg", "a.jpg"}));
}

void TestDateOrder::crashingHelperCostsOnlyTheDate() {
    // Every date read crashes its helper (as Exiv2 might on a hostile file): the files' times stand in, the
    // window goes on, and the next reads work again.
    DateOrdered d;
    QVERIFY(d.open({{"a.jpg", "2020:01:01 00:00:00", "", "2021-01-01 00:00:00"},
                    {"b.jpg", "2022:01:01 00:00:00", "", "2020-06-01 00:00:00"}}));
    setDecoderHelperHookForTests(DecoderHelperHook::Crash);
    QVERIFY(d.order("orderByDateAction"));
    setDecoderHelperHookForTests(DecoderHelperHook::None);
    QCOMPARE(listed(d.list), (QStringList{"b.jpg", "a.jpg"}));
    QVERIFY(d.list->setCurrentRow(0));
    QTRY_COMPARE(dateTaken(d.f->mainWindow), QStringLiteral("Modified 2020-06-01 00:00:00"));
    // Rewritten with another date, a file is read again: the helpers are back.
    QVERIFY(writeAll(d.pictures.path(), {{"a.jpg", "2020:01:01 00:00:00", "", "2021-01-01 00:00:00"}}));
    QSignalSpy settled(d.list, &FileList::dateOrderSettled);
    d.list->refresh();
    QVERIFY(settled.wait(20000));
    QCOMPARE(listed(d.list), (QStringList{"a.jpg", "b.jpg"}));
}

void TestDateOrder::subfoldersSettleIntoOneDateOrder_data() {
    QTest::addColumn<bool>("subfoldersFirst");
    QTest::newRow("date order, then subfolders") << false;
    QTest::newRow("subfolders, then date order") << true;
}

void TestDateOrder::subfoldersSettleIntoOneDateOrder() {
    QFETCH(bool, subfoldersFirst);
    // Thirty names in each of three folders, the same thirty in each: a name's pictures taken an hour apart from
    // folder to folder, the later names the earlier taken. The whole list interleaves the folders, and a picture
    // dated as its namesake in another folder would be out of place.
    const QStringList folders{QString(), QStringLiteral("101CANON/"), QStringLiteral("102CANON/")};
    QList<Taken> pictures;
    QStringList ordered;
    for (int i = 29; i >= 0; --i) {
        for (int k = 0; k < 3; ++k) {
            const QString name = folders[k] + QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
            pictures.append({name, hoursIn((29 - i) * 3 + k)});
            ordered.append(name);
        }
    }
    DateOrdered d;
    QVERIFY(d.open(pictures, QStringLiteral("IMG_0010.jpg")));
    QTRY_COMPARE(d.list->fileName(), QStringLiteral("IMG_0010.jpg"));
    auto* subfolders = widget<QAction>(d.f->mainWindow, "subfoldersAction");
    if (subfoldersFirst) {
        subfolders->trigger();
        QTRY_COMPARE(d.list->count(), 90);
        QTRY_VERIFY(!d.list->readingSubfolders());
    } else {
        QVERIFY(d.order("orderByDateAction"));
        QCOMPARE(d.list->count(), 30);
    }
    // The rows read in the background are laid out when the list next paints: now, to scroll among them.
    d.list->doItemsLayout();
    d.list->scrollTo(d.list->model()->index(d.list->currentRow(), 0), QAbstractItemView::PositionAtCenter);
    const int row = d.list->currentRow();
    const QRect place = d.list->visualRect(d.list->model()->index(row, 0));
    // On the screen, and scrolled: its place is kept by scrolling (the names of subfolders may be wider).
    QVERIFY(place.top() >= 0 && place.bottom() < d.list->viewport()->height());
    QVERIFY(d.list->verticalScrollBar()->value() > 0);
    QSignalSpy selections(d.f->mainWindow.data(), &MainWindow::fileSelected);
    QSignalSpy settled(d.list, &FileList::dateOrderSettled);
    (subfoldersFirst ? widget<QAction>(d.f->mainWindow, "orderByDateAction") : subfolders)->trigger();
    QVERIFY(settled.wait(20000));
    // Settled means all of it: every folder read and dated.
    QVERIFY(!d.list->readingSubfolders());
    QCOMPARE(listed(d.list), ordered);
    QCOMPARE(d.list->fileName(), QStringLiteral("IMG_0010.jpg"));
    QCOMPARE(d.list->currentRow(), 57);
    QCOMPARE(d.list->visualRect(d.list->model()->index(d.list->currentRow(), 0)).top(), place.top());
    QCOMPARE(selections.count(), 0);
    // The status line's date is that of the picture in its own folder.
    QVERIFY(d.list->setCurrentRow(int(ordered.indexOf(QStringLiteral("102CANON/IMG_0029.jpg")))));
    QTRY_COMPARE(dateTaken(d.f->mainWindow), QStringLiteral("Taken 2020-01-01 02:00:00"));
}

void TestDateOrder::severalSelectedStaySelected() {
    QList<Taken> pictures;
    for (int i = 0; i < 10; ++i)
        pictures.append({QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')), hoursIn(10 - i)});
    DateOrdered d;
    QVERIFY(d.open(pictures, QStringLiteral("IMG_0002.jpg")));
    QTRY_COMPARE(d.list->fileName(), QStringLiteral("IMG_0002.jpg"));
    for (const int row : {5, 7})
        QTest::mouseClick(d.list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          d.list->visualRect(d.list->model()->index(row, 0)).center());
    const QStringList chosen{"IMG_0002.jpg", "IMG_0005.jpg", "IMG_0007.jpg"};
    auto selectedNames = [&d] {
        QStringList names;
        for (const int row : d.f->mainWindow->selectedFileRows())
            names.append(d.list->fileName(row));
        names.sort();
        return names;
    };
    QCOMPARE(selectedNames(), chosen);
    QCOMPARE(d.list->fileName(), QStringLiteral("IMG_0007.jpg"));
    for (const char* action : {"orderByDateAction", "orderByNameAction"}) {
        QVERIFY(d.order(action));
        QCOMPARE(selectedNames(), chosen);
        QCOMPARE(d.list->fileName(), QStringLiteral("IMG_0007.jpg"));
    }
    // In date order the selection is another range of rows: those of the same three pictures.
    QVERIFY(d.order("orderByDateAction"));
    QCOMPARE(d.f->mainWindow->selectedFileRows(), (QList<int>{2, 4, 7}));
}

void TestDateOrder::comparedPairFollowsTheNewOrder() {
    // a … e in colours of their own, taken in the opposite order of their names.
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta};
    QList<Taken> pictures;
    for (int i = 0; i < 5; ++i) {
        pictures.append({QString(QChar(u'a' + i)) + QStringLiteral(".jpg"), hoursIn(5 - i)});
        pictures.last().colour = colours[i];
    }
    DateOrdered d;
    QVERIFY(d.open(pictures, QStringLiteral("c.jpg")));
    QTRY_COMPARE(d.list->fileName(), QStringLiteral("c.jpg"));
    QTest::keyClick(d.list, Qt::Key_C);
    QVERIFY(widget<QAction>(d.f->mainWindow, "compareAction")->isChecked());
    QTRY_VERIFY(secondShows(d.f->mainWindow, colours[3]));
    QCOMPARE(pairWords(d.f->mainWindow), QStringLiteral("c.jpg  |  d.jpg"));

    // e d c b a: the one beside c is b now.
    QVERIFY(d.order("orderByDateAction"));
    QCOMPARE(d.list->fileName(), QStringLiteral("c.jpg"));
    QTRY_VERIFY(secondShows(d.f->mainWindow, colours[1]));
    QCOMPARE(pairWords(d.f->mainWindow), QStringLiteral("c.jpg  |  b.jpg"));

    // Held, c stays on the left whatever the order; the selection beside it stays too.
    QTest::keyClick(d.list, Qt::Key_H);
    QVERIFY(widget<QAction>(d.f->mainWindow, "holdAction")->isChecked());
    QCOMPARE(d.list->fileName(), QStringLiteral("b.jpg"));
    QVERIFY(d.order("orderByNameAction"));
    QVERIFY(widget<QAction>(d.f->mainWindow, "holdAction")->isChecked());
    QCOMPARE(d.list->fileName(), QStringLiteral("b.jpg"));
    QTRY_VERIFY(secondShows(d.f->mainWindow, colours[2]));
    QCOMPARE(pairWords(d.f->mainWindow), QStringLiteral("Held c.jpg  |  b.jpg"));
    // a b c d e: stepping on from b passes the held c, where it is in this order.
    QTest::mouseClick(d.list->viewport(), Qt::LeftButton, {},
                      d.list->visualRect(d.list->model()->index(d.list->currentRow(), 0)).center());
    QTRY_COMPARE(QApplication::focusWidget(), d.list);
    QTest::keyClick(d.list, Qt::Key_Down);
    QCOMPARE(d.list->fileName(), QStringLiteral("d.jpg"));
    QCOMPARE(pairWords(d.f->mainWindow), QStringLiteral("Held c.jpg  |  d.jpg"));
    QVERIFY(secondShows(d.f->mainWindow, colours[2]));
}

QTEST_MAIN(TestDateOrder)
#include "tst_date_order.moc"

// The decoder module is used only when it is of this very build: one of another version is said once, and the
// formats the program decodes without it are shown as ever.

#include "filesystem/paths.h"
#include "main_window/file_list.h"
#include "main_window/folder_list.h"
#include "main_window/picture_view.h"
#include "pictures/decoder_files.h"
#include "pictures/picture_decoders.h"
#include "pictures/picture_fixtures.h"
#include "support/main_window_fixture.h"
#include "support/message_script.h"
#include "support/test_files.h"
#include "support/widgets.h"

#include <QBuffer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <dlfcn.h>

namespace {

// Encodes in memory, so a test can write the bytes under any name it likes. An image that the
// format's writer cannot save gives an empty array, not a partial one.
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, format) ? bytes : QByteArray();
}

// One flat colour over the whole image, so the centre pixel alone is enough to tell which picture
// is on show.
QImage filled(const QColor& colour) {
    QImage image(QSize(48, 32), QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Goes through the rows until the name matches, so the caller need not know the list's order.
// False means the name is not listed or the row was refused; callers check it before they wait for
// a picture.
bool select(MainWindow* window, const QString& name) {
    FileList* list = fileList(window);
    for (int row = 0; row < list->count(); ++row)
        if (list->fileName(row) == name)
            return list->setCurrentRow(row);
    return false;
}

} // namespace

// The module is tested from two sides. The table-driven test loads the built module itself and
// calls its entry function, so the path set in initTestCase does not matter to it; the window test
// relies on that path, and sees the mismatch only as a user would, in a message box and in the
// preview.
class TestDecoderModule : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void theModuleTakesOnlyItsOwnVersion_data();
    void theModuleTakesOnlyItsOwnVersion();
    void aModuleOfAnotherVersionIsSaidOnceAndTheOtherFormatsAreShown();
};

void TestDecoderModule::initTestCase() {
    // Before any helper starts: every helper of this process is given the module of another version.
    useDecoderModuleAt(OTHER_VERSION_DECODERS);
}

void TestDecoderModule::theModuleTakesOnlyItsOwnVersion_data() {
    QTest::addColumn<QByteArray>("program"); // the program's version the module is asked with
    // The two steps are added to this build's own numbers, so 0 means an exact match.
    QTest::addColumn<int>("interfaceStep");
    QTest::addColumn<int>("qtStep");
    QTest::addColumn<bool>("taken");
    // The QByteArray copies the text up to its terminating zero, so it outlives the temporary
    // structure it is read from.
    const QByteArray own = decoderModuleVersionOfThisBuild().program;
    QTest::newRow("this build") << own << 0 << 0 << true;
    QTest::newRow("another program version") << QByteArray("2.1.2") << 0 << 0 << false;
    // Would be taken by a check that compared only as many characters as the module's own version
    // has.
    QTest::newRow("a longer version of the same start") << own + ".1" << 0 << 0 << false;
    QTest::newRow("the next interface") << own << 1 << 0 << false;
    QTest::newRow("an older Qt") << own << 0 << -1 << false;
}

void TestDecoderModule::theModuleTakesOnlyItsOwnVersion() {
    // The build's own module, asked as a program of each version would ask it.
    QFETCH(QByteArray, program);
    QFETCH(int, interfaceStep);
    QFETCH(int, qtStep);
    QFETCH(bool, taken);
    // RTLD_NOW resolves every function at once, so a missing dependency fails here with dlerror's
    // text and not in a later call.
    void* module = ::dlopen(BUILT_DECODERS, RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(module, ::dlerror());
    const auto entry = reinterpret_cast<PictureDecodersEntryFunction>(::dlsym(module, PictureDecodersEntry));
    QVERIFY(entry);
    DecoderModuleVersion version = decoderModuleVersionOfThisBuild();
    version.interface += quint32(interfaceStep);
    // A step of -1 becomes 4294967295 as quint32, and the unsigned sum wraps round to one less
    // than the build's number.
    version.qt += quint32(qtStep);
    // Cleared first because the copy brings no terminator: "2.1.2" fills five bytes, and the zeros
    // after it end the text and leave nothing of the build's own version behind. A row's text must
    // be shorter than the field.
    std::memset(version.program, 0, sizeof(version.program));
    std::memcpy(version.program, program.constData(), size_t(program.size()));
    const PictureDecoders* decoders = entry(&version);
    QCOMPARE(decoders != nullptr, taken);
    if (decoders)
        QVERIFY(decoders->decodeHeif && decoders->decodeJxl && decoders->decodeRaw && decoders->readExifDate);
    // Asked with no version at all, the module must refuse as well, without reading through the
    // pointer.
    QVERIFY(!entry(nullptr));
}

void TestDecoderModule::aModuleOfAnotherVersionIsSaidOnceAndTheOtherFormatsAreShown() {
    QString why;
    const QByteArray heic = heifWithOrientation(filled(Qt::darkGreen), 1, false, &why);
    // Without a HEIC sample there is nothing to refuse, so the test is skipped with the reason
    // given.
    if (heic.isEmpty())
        QSKIP(qPrintable(why));
    QTemporaryDir pictures;
    QVERIFY(writeFile(pictures.filePath(QStringLiteral("a.jpg")), encoded(filled(Qt::red), "JPEG")));
    QVERIFY(writeFile(pictures.filePath(QStringLiteral("b.heic")), heic));
    QVERIFY(writeFile(pictures.filePath(QStringLiteral("c.png")), encoded(filled(Qt::blue), "PNG")));
    QVERIFY(writeFile(pictures.filePath(QStringLiteral("d.heic")), heic));

    MainWindowFixture f;
    MessageScript script;
    patternEdit(f.mainWindow)->setText(QStringLiteral("*"));
    folderList(f.mainWindow)->setPath(pictures.path());
    PictureView* view = preview(f.mainWindow);

    // Said with the first picture decoded, of whatever format: the helpers know it from their start.
    script.answer(MessageAnswer::Ok);
    QVERIFY(select(f.mainWindow, QStringLiteral("a.jpg")));
    QTRY_VERIFY(!view->picture().isNull());
    // The whole list is compared, so a second message would fail here too.
    QTRY_COMPARE(script.texts(),
                 QStringList{QStringLiteral("The HEIF, JPEG XL and RAW decoder module (") +
                             QStringLiteral(OTHER_VERSION_DECODERS) +
                             QStringLiteral(") is from another version; those pictures cannot be shown until "
                                            "Pictosort is installed again.")});
    QCOMPARE(script.shown().first().icon, MessageIcon::Warning);

    // Each of its pictures says why it is not shown, with no box again; the other formats are shown.
    const QString otherVersion =
        QStringLiteral("This picture is in the HEIC format, but its decoder module is from another version of "
                       "Pictosort.");
    // Two files, so that the second shows the reason is given for each picture while the box is
    // not.
    for (const QString& name : {QStringLiteral("b.heic"), QStringLiteral("d.heic")}) {
        QVERIFY(select(f.mainWindow, name));
        QTRY_COMPARE(view->problem(), name + QStringLiteral("\n\n") + otherVersion);
        QVERIFY(view->picture().isNull());
    }
    QVERIFY(select(f.mainWindow, QStringLiteral("c.png")));
    QTRY_VERIFY(!view->picture().isNull());
    // The text left by d.heic must be gone once a picture is shown.
    QCOMPARE(view->problem(), QString());
    // PNG is lossless, so the colour can be compared exactly.
    QCOMPARE(view->picture().pixelColor(view->picture().rect().center()), QColor(Qt::blue));
    QCOMPARE(script.shown().size(), 1);
    QCOMPARE(decoderModuleState(), DecoderModuleState::OtherVersion);
}

QTEST_MAIN(TestDecoderModule)
#include "tst_decoder_module.moc"

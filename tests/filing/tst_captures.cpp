// A capture filed as one through the real window: a picture's RAW twin and sidecars travel with it on Move,
// Copy, Delete and Undo, all of them or none, and the file list shows a capture once.

#include "filesystem/captures.h"
#include "filing/sorting_fixture.h"
#include "pictures/picture_formats.h"

#include <QAction>
#include <QRadioButton>
#include <unistd.h>

using namespace sorting;

namespace {

/// A pattern that lists every kind of file the cases use, sidecars never among them.
const QString EveryPicture = QStringLiteral("*.jpg;*.heic;*.png;*.cr2;*.dng;*.nef;*.arw");

// Tells the constructor below which names to write as text instead of as JPEG. The last extension
// alone decides, in whatever case: IMG_0001.CR2.xmp and IMG_0001.cr2.Xmp are sidecars,
// IMG_0001.CR2 is not. A sidecar extension missing here would get a JPEG for its content and use
// up a colour.
bool isSidecar(const QString& name) {
    for (const char* extension : {".xmp", ".pp3", ".dop", ".on1", ".acr", ".cos", ".aae"})
        if (name.endsWith(QLatin1String(extension), Qt::CaseInsensitive))
            return true;
    return false;
}

/// A folder of files written at run time: the pictures as real JPEGs, the rest as short text, each its own.
struct CaptureSorting : Sorting {
    // dir belongs to the base class, which is built first, so the path can be worked out in this
    // initialiser.
    QString cats = targetFolder(QStringLiteral("Cats"));

    // Cats is the first target, so it is row 0 of the target list, the row the cases double-click.
    // The files are written before the window is pointed at the folder, so the first listing
    // already finds whole captures. Results of the writes are not looked at here; a failed one
    // shows up in the comparisons of the cases.
    explicit CaptureSorting(const QStringList& names, const QString& pattern = EveryPicture) {
        addTarget(QStringLiteral("Cats"), cats);
        QDir().mkpath(pictures());
        // The pictures, RAWs too, as JPEGs of a colour each (the preview shows them whatever their name); the
        // sidecars as text.
        int n = 0;
        // n counts pictures alone, so a sidecar uses up no colour: for CR2, JPG, xmp the RAW is
        // red, the JPEG green and the sidecar holds its own name as text. Contents thus differ
        // from file to file, up to six pictures, after which colourOf() starts again; the
        // comparisons of bytes after a filing rely on that.
        for (const QString& name : names) {
            if (isSidecar(name))
                writeFile(picture(name), name.toUtf8());
            else
                writePicture(picture(name), colourOf(n++));
        }
        // The pattern is in place before the folder is set, so the folder is read with the pattern
        // the case asks for.
        patternEdit(mainWindow())->setText(pattern);
        files()->setPath(pictures());
    }

    // The namespace has to be named: inside the struct, plain listed would find this member, which
    // takes no argument, and hide the function of the same name.
    QStringList listed() const { return sorting::listed(files()); }
    // Selects through the main window and not by a mouse click. Where the click itself matters,
    // the cases use click(), which also checks that the entry became the current one.
    bool select(const QString& name) const { return mainWindow()->selectFileNamed(name); }

    /// Each entry of the file list as the user sees it: its name, then what its tool tip says goes with it
    /// ("IMG_0001.JPG + IMG_0001.CR2, IMG_0001.xmp").
    QStringList entriesShown() const {
        QStringList shown;
        const QString together = QStringLiteral("Filed together with ");
        // Goes by the rows of the model, so the order of the entries is checked along with their
        // text. An entry whose tool tip does not begin with the phrase has no companions and stays
        // a bare name; otherwise the rest of the tip follows the " + ".
        for (int row = 0; row < files()->count(); ++row) {
            QString entry = files()->fileName(row);
            const QString tip = files()->model()->index(row, 0).data(Qt::ToolTipRole).toString();
            if (tip.startsWith(together))
                entry += QStringLiteral(" + ") + tip.mid(together.size());
            shown << entry;
        }
        return shown;
    }
};

/// The names, in one order whatever their case, to compare with what is in a folder.
QStringList sorted(QStringList names) {
    // entries() sorts without regard to case, sort() with regard to it: the folder gives
    // IMG_0001.cr2.Xmp before IMG_0001.Xmp, while here X comes before c. Both sides of a
    // comparison must therefore pass through this function when names differ in case. The list is
    // taken by value, so the caller's own keeps its order.
    names.sort();
    return names;
}

/// What the user does with the selected entry.
enum class Action { Move, Copy, Delete };
} // namespace

// Lets an Action be stored as a test column and fetched again. It has to stand outside a namespace
// and before the first addColumn<Action>().
Q_DECLARE_METATYPE(Action)

class TestCaptures : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs the private slots as tests, and takes a slot whose name ends in _data as the
    // table for the slot without that ending. The two names must change together, or the test runs
    // without its rows and the fetches fail.
    void keys_data();
    void keys();
    void numberedNamesKeepTheCapture_data();
    void numberedNamesKeepTheCapture();
    void capturesOfOneBaseName_data();
    void capturesOfOneBaseName();
    void everyShownPictureHasItsPlace();
    void fileListShowsEachCaptureOnce_data();
    void fileListShowsEachCaptureOnce();
    void eachCaptureIsFiledByItself_data();
    void eachCaptureIsFiledByItself();
    void undoAndRedoKeepTheRawWithItsPicture();
    void sidecarWrittenLaterGoesAlong();
    void undoSelectsTheEntryThatNowStandsForTheFile();
    void undoOfAPictureThePatternLeavesOutKeepsTheSelection();
    void captureMovesAsOne_data();
    void captureMovesAsOne();
    void copyAndDeleteOfACapture();
    void undoBringsTheWholeCaptureBack();
    void sameNameCompanionAtTheDestinationIsReplacedSafely();
    void companionThatCannotBeMovedKeepsTheCapture();
    void captureAcrossFileSystems();
    void companionThatIsALinkIsFiledAsTheLink_data();
    void companionThatIsALinkIsFiledAsTheLink();
    void toggleOffFilesEachFileAlone();
};

// The key is the name without its sidecar extension, if it has one, and then without a picture
// extension: IMG_0001.CR2.xmp becomes IMG_0001.CR2 and then IMG_0001. An empty key means that the
// name can belong to no capture.
void TestCaptures::keys_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::newRow("JPEG") << "IMG_0001.JPG"
                          << "IMG_0001";
    QTest::newRow("RAW") << "IMG_0001.CR2"
                         << "IMG_0001";
    QTest::newRow("sidecar of the base name") << "IMG_0001.xmp"
                                              << "IMG_0001";
    QTest::newRow("sidecar of the RAW") << "IMG_0001.CR2.xmp"
                                        << "IMG_0001";
    QTest::newRow("RawTherapee") << "IMG_0001.NEF.pp3"
                                 << "IMG_0001";
    QTest::newRow("Apple") << "IMG_0001.AAE"
                           << "IMG_0001";
    // One extension goes, not everything from the first dot on; otherwise holiday.2019.jpg and
    // holiday.2020.jpg would share the key "holiday".
    QTest::newRow("dots in the name") << "holiday.2019.jpg"
                                      << "holiday.2019";
    QTest::newRow("not a picture") << "notes.txt"
                                   << "";
    // Nothing is left in front of the extension, so the key is empty, just as for a file that is
    // neither picture nor sidecar.
    QTest::newRow("no base name") << ".xmp"
                                  << "";
    QTest::newRow("RAW in mixed case") << "IMG_0001.Cr2"
                                       << "IMG_0001";
    QTest::newRow("sidecar in mixed case") << "IMG_0001.cr2.Xmp"
                                           << "IMG_0001";
    QTest::newRow("ON1") << "IMG_0001.on1"
                         << "IMG_0001";
    // After .xmp is taken off, .MOV stays, since it is not a picture extension. The key then
    // differs from that of clip.jpg, and the film's sidecar does not travel with a picture called
    // clip.
    QTest::newRow("sidecar of a file that is no picture") << "clip.MOV.xmp"
                                                          << "clip.MOV";
}

// The expected captures stand in name order without regard to case, and so do the names within
// each: x.jpeg before x.JPG. The files are mostly handed over in another order, so a result that
// merely kept the order of the input would fail.
void TestCaptures::capturesOfOneBaseName_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QList<QStringList>>("captures");
    // The sidecar names its RAW in full. With IMG_1.CR2 absent it is not passed on to the JPEG,
    // although both have the key IMG_1; it forms a capture of its own.
    QTest::newRow("a sidecar of a RAW that is not there goes with nothing")
        << QStringList{"IMG_1.JPG", "IMG_1.CR2.xmp"} << QList<QStringList>{{"IMG_1.CR2.xmp"}, {"IMG_1.JPG"}};
    QTest::newRow("sidecars without a picture are one capture")
        << QStringList{"IMG_1.xmp", "IMG_1.pp3"} << QList<QStringList>{{"IMG_1.pp3", "IMG_1.xmp"}};
    // a.avif comes first by name but does not count as a developed picture, so a.xmp goes to
    // a.jpg.
    QTest::newRow("without a RAW, the base name's sidecar goes with the first developed picture")
        << QStringList{"a.xmp", "a.jpg", "a.avif"} << QList<QStringList>{{"a.avif"}, {"a.jpg", "a.xmp"}};
    // Neither PNG nor WebP counts as developed, so the order of names decides and a.png gets the
    // sidecar.
    QTest::newRow("without a developed picture, with the first picture")
        << QStringList{"a.xmp", "a.webp", "a.png"} << QList<QStringList>{{"a.png", "a.xmp"}, {"a.webp"}};
    QTest::newRow("a RAW takes the base name's sidecar, never a PNG")
        << QStringList{"x.png", "x.xmp", "x.CR2"} << QList<QStringList>{{"x.CR2", "x.xmp"}, {"x.png"}};
    // Of the three developed pictures x.HIF is first by name and takes the RAW; the other two
    // become captures of one file each.
    QTest::newRow("a RAW takes the first developed picture")
        << QStringList{"x.JPG", "x.NEF", "x.jpeg", "x.HIF"}
        << QList<QStringList>{{"x.HIF", "x.NEF"}, {"x.jpeg"}, {"x.JPG"}};
    // Where names differ in case alone, the exact spelling pairs picture and sidecar. A lookup
    // that ignored case from the start could give both sidecars to one picture.
    QTest::newRow("two spellings of one name, each with its sidecar")
        << QStringList{"IMG_1.jpg.xmp", "IMG_1.JPG", "IMG_1.JPG.xmp", "IMG_1.jpg"}
        << QList<QStringList>{{"IMG_1.JPG", "IMG_1.JPG.xmp"}, {"IMG_1.jpg", "IMG_1.jpg.xmp"}};
    // No picture is spelled exactly like the sidecar's name without .XMP, so here a match that
    // ignores case is good enough.
    QTest::newRow("a sidecar spelled otherwise than its RAW")
        << QStringList{"IMG_1.cr2.XMP", "IMG_1.CR2"} << QList<QStringList>{{"IMG_1.CR2", "IMG_1.cr2.XMP"}};
}

void TestCaptures::capturesOfOneBaseName() {
    QFETCH(QStringList, files);
    QFETCH(QList<QStringList>, captures);
    // The rule works on names alone: no window is opened and no file written, which is why this
    // table can hold spellings that a file system ignoring case could not keep side by side.
    QCOMPARE(capturesOf(files), captures);
}

void TestCaptures::everyShownPictureHasItsPlace() {
    // A format the program learns to show must find its place in the rule too, or its sidecars stay behind.
    for (const PictureFormat& format : pictureFormats()) {
        // Roles are expected by the format's name. A format under a new name is expected to be a
        // plain Picture, which neither takes a RAW nor counts as developed; one that should do
        // either has to be added here as well.
        const CaptureRole expected = format.name == QLatin1String("camera RAW") ? CaptureRole::Raw
                                     : format.name == QLatin1String("JPEG") || format.name == QLatin1String("HEIC")
                                         ? CaptureRole::Developed
                                         : CaptureRole::Picture;
        // Upper case is tried because the lookup must not depend on it. The first extension with
        // another role ends the test, and the message names that extension.
        for (const QString& extension : format.extensions)
            QVERIFY2(captureRole(QString(QStringLiteral("IMG_0001.") + extension.toUpper())) == expected,
                     qPrintable(extension));
    }
}

void TestCaptures::keys() {
    QFETCH(QString, name);
    QFETCH(QString, key);
    QCOMPARE(captureKey(name).toString(), key);
}

// The number goes behind the base name and in front of the whole run of capture extensions.
// IMG_0001.CR2 (2).xmp would have the key "IMG_0001.CR2 (2)" and would no longer belong with
// IMG_0001 (2).CR2.
void TestCaptures::numberedNamesKeepTheCapture_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("numbered");
    QTest::newRow("JPEG") << "IMG_0001.JPG"
                          << "IMG_0001 (2).JPG";
    QTest::newRow("sidecar of the base name") << "IMG_0001.xmp"
                                              << "IMG_0001 (2).xmp";
    QTest::newRow("sidecar of the RAW") << "IMG_0001.CR2.xmp"
                                        << "IMG_0001 (2).CR2.xmp";
    QTest::newRow("dots in the name") << "holiday.2019.jpg"
                                      << "holiday.2019 (2).jpg";
    // A name without a key still gets its number in front of its last extension.
    QTest::newRow("not a picture") << "notes.txt"
                                   << "notes (2).txt";
    QTest::newRow("no extension") << "README"
                                  << "README (2)";
    // The leading dot of a hidden file does not begin an extension, so the number goes at the end
    // and not before the dot.
    QTest::newRow("hidden, no extension") << ".hidden"
                                          << ".hidden (2)";
}

void TestCaptures::numberedNamesKeepTheCapture() {
    QFETCH(QString, name);
    QFETCH(QString, numbered);
    QCOMPARE(numberedName(name, 2), numbered);
    // Still one base name with the other files of its capture numbered alike.
    if (!captureKey(name).isEmpty())
        QCOMPARE(captureKey(numbered).toString(), captureKey(name).toString() + QStringLiteral(" (2)"));
}

// shown has the form made by entriesShown(): the entry, then its companions. mark is the badge of
// the first row alone, "+" and the number of companions, or empty when that entry has none.
void TestCaptures::fileListShowsEachCaptureOnce_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("mark");
    QTest::newRow("JPEG and RAW: the JPEG")
        << QStringList{"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0002.JPG"} << EveryPicture
        << QStringList{"IMG_0001.JPG + IMG_0001.CR2", "IMG_0002.JPG"} << "+1";
    QTest::newRow("RAW alone, with its sidecar") << QStringList{"IMG_0001.CR2", "IMG_0001.xmp"} << EveryPicture
                                                 << QStringList{"IMG_0001.CR2 + IMG_0001.xmp"} << "+1";
    // With no developed picture present, the first RAW by name stands for the capture and the
    // other RAW becomes its companion.
    QTest::newRow("two RAWs of one name") << QStringList{"IMG_0001.CR2", "IMG_0001.DNG"} << EveryPicture
                                          << QStringList{"IMG_0001.CR2 + IMG_0001.DNG"} << "+1";
    // Pictures that merely share a base name are not one capture; without a RAW or a sidecar to
    // tie to one of them, both keep an entry and no mark.
    QTest::newRow("two pictures of one name")
        << QStringList{"photo.jpg", "photo.png"} << EveryPicture << QStringList{"photo.jpg", "photo.png"} << "";
    QTest::newRow("a JPEG and a HEIC of one name") << QStringList{"IMG_0001.HEIC", "IMG_0001.JPG"} << EveryPicture
                                                   << QStringList{"IMG_0001.HEIC", "IMG_0001.JPG"} << "";
    // A PNG does not take a RAW, so the two stay apart although their base name is the same.
    QTest::newRow("a PNG beside a RAW") << QStringList{"IMG_0001.CR2", "IMG_0001.PNG"} << EveryPicture
                                        << QStringList{"IMG_0001.CR2", "IMG_0001.PNG"} << "";
    // IMG_0001.HEIC comes before IMG_0001.JPG, so it takes the RAW, the RAW's sidecar and the
    // sidecar of the base name: three companions, hence "+3". The JPEG keeps the one sidecar that
    // bears its full name.
    QTest::newRow("a RAW and two developed pictures: the first takes the RAW")
        << QStringList{"IMG_0001.CR2", "IMG_0001.CR2.xmp", "IMG_0001.HEIC",
                       "IMG_0001.JPG", "IMG_0001.JPG.xmp", "IMG_0001.xmp"}
        << EveryPicture
        << QStringList{"IMG_0001.HEIC + IMG_0001.CR2, IMG_0001.CR2.xmp, IMG_0001.xmp",
                       "IMG_0001.JPG + IMG_0001.JPG.xmp"}
        << "+3";
    // photo.xmp could belong to either picture; the JPEG gets it as the developed one, which makes
    // two companions for the first row.
    QTest::newRow("each picture with its own sidecar")
        << QStringList{"photo.jpg", "photo.jpg.xmp", "photo.png", "photo.png.xmp", "photo.xmp"} << EveryPicture
        << QStringList{"photo.jpg + photo.jpg.xmp, photo.xmp", "photo.png + photo.png.xmp"} << "+2";
    QTest::newRow("the pattern *.png") << QStringList{"x.jpg", "x.png"} << "*.png" << QStringList{"x.png"} << "";
    // The pattern hides the JPEG, so the RAW stands for the capture, yet the JPEG still counts as
    // its companion and will be filed with it.
    QTest::newRow("a RAW shown alone takes its picture")
        << QStringList{"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0001.xmp"} << "*.CR2"
        << QStringList{"IMG_0001.CR2 + IMG_0001.JPG, IMG_0001.xmp"} << "+2";
    // Captures are worked out from what is in the folder, not from what the pattern shows. The
    // HEIC is hidden but first by name, so it keeps the RAW, and the visible JPEG is not given it
    // instead.
    QTest::newRow("a RAW stays with the HEIC the pattern leaves out")
        << QStringList{"IMG_0001.CR2", "IMG_0001.HEIC", "IMG_0001.JPG"} << "*.jpg;*.cr2"
        << QStringList{"IMG_0001.CR2 + IMG_0001.HEIC", "IMG_0001.JPG"} << "+1";
    QTest::newRow("companions in mixed case")
        << QStringList{"IMG_0001.Cr2", "IMG_0001.JPG", "IMG_0001.Xmp"} << EveryPicture
        << QStringList{"IMG_0001.JPG + IMG_0001.Cr2, IMG_0001.Xmp"} << "+2";
    // IMG_1.a.jpg has the base name IMG_1.a, so it is no part of the capture but falls between its
    // files in name order. Grouping neighbouring names would miss the second RAW. The mark is
    // empty because row 0 is IMG_1.a.jpg; the companion belongs to row 1.
    QTest::newRow("other names sorted between a capture's files")
        << QStringList{"IMG_1.a.jpg", "IMG_1.ARW", "IMG_1.b.jpg", "IMG_1.CR2"} << EveryPicture
        << QStringList{"IMG_1.a.jpg", "IMG_1.ARW + IMG_1.CR2", "IMG_1.b.jpg"} << "";
}

void TestCaptures::fileListShowsEachCaptureOnce() {
    QFETCH(QStringList, files);
    QFETCH(QString, pattern);
    QFETCH(QStringList, shown);
    QFETCH(QString, mark);
    CaptureSorting s(files, pattern);
    QCOMPARE(s.entriesShown(), shown);
    // The comparison above leaves the test when the entries differ, so row 0 is known to exist
    // here. Qt::UserRole + 1 is the role under which the model gives the mark.
    QCOMPARE(s.files()->model()->index(0, 0).data(Qt::UserRole + 1).toString(), mark);
}

// filed is what must arrive in Cats or, for Delete, in the trash; left is what must remain in the
// pictures folder; shownAfter is the list afterwards, in the form of entriesShown(). After a Copy
// nothing has gone, so left names the full set of files.
void TestCaptures::eachCaptureIsFiledByItself_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QStringList>("filed");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("shownAfter");
    const QStringList twoPictures{"photo.jpg", "photo.png"};
    QTest::newRow("Move of photo.jpg leaves photo.png")
        << twoPictures << EveryPicture << "photo.jpg" << Action::Move << QStringList{"photo.jpg"}
        << QStringList{"photo.png"} << QStringList{"photo.png"};
    QTest::newRow("Delete of photo.jpg leaves photo.png")
        << twoPictures << EveryPicture << "photo.jpg" << Action::Delete << QStringList{"photo.jpg"}
        << QStringList{"photo.png"} << QStringList{"photo.png"};
    QTest::newRow("Copy of photo.png copies it alone") << twoPictures << EveryPicture << "photo.png" << Action::Copy
                                                       << QStringList{"photo.png"} << twoPictures << twoPictures;
    // The folder still holds x.jpg, but the pattern does not show it, so the list ends up empty
    // while left is not.
    QTest::newRow("under *.png, Move of x.png leaves x.jpg")
        << QStringList{"x.jpg", "x.png"} << "*.png"
        << "x.png" << Action::Move << QStringList{"x.png"} << QStringList{"x.jpg"} << QStringList();
    // IMG_0001.Xmp belongs to the base name and IMG_0001.cr2.Xmp to the RAW spelled .Cr2. Both
    // must be found in spite of the case and arrive under the spelling they had.
    const QStringList mixedCase{"IMG_0001.Cr2", "IMG_0001.JPG", "IMG_0001.Xmp", "IMG_0001.cr2.Xmp", "IMG_0002.JPG"};
    const QStringList mixedCapture{"IMG_0001.Cr2", "IMG_0001.JPG", "IMG_0001.Xmp", "IMG_0001.cr2.Xmp"};
    QTest::newRow("companions in mixed case move along")
        << mixedCase << EveryPicture << "IMG_0001.JPG" << Action::Move << mixedCapture << QStringList{"IMG_0002.JPG"}
        << QStringList{"IMG_0002.JPG"};
    QTest::newRow("companions in mixed case go to the trash along")
        << mixedCase << EveryPicture << "IMG_0001.JPG" << Action::Delete << mixedCapture << QStringList{"IMG_0002.JPG"}
        << QStringList{"IMG_0002.JPG"};
    const QStringList twoDeveloped{"IMG_0001.CR2", "IMG_0001.CR2.xmp", "IMG_0001.HEIC", "IMG_0001.JPG", "IMG_0001.xmp"};
    const QStringList rawWithHeic{"IMG_0001.CR2", "IMG_0001.CR2.xmp", "IMG_0001.HEIC", "IMG_0001.xmp"};
    QTest::newRow("a RAW and two developed pictures: the first goes with the RAW")
        << twoDeveloped << EveryPicture << "IMG_0001.HEIC" << Action::Move << rawWithHeic << QStringList{"IMG_0001.JPG"}
        << QStringList{"IMG_0001.JPG"};
    // The JPEG is the second developed picture, so it has no claim on the RAW: nothing else
    // leaves, and the entry of the HEIC keeps its three companions.
    QTest::newRow("a RAW and two developed pictures: the second goes alone")
        << twoDeveloped << EveryPicture << "IMG_0001.JPG" << Action::Move << QStringList{"IMG_0001.JPG"} << rawWithHeic
        << QStringList{"IMG_0001.HEIC + IMG_0001.CR2, IMG_0001.CR2.xmp, IMG_0001.xmp"};
    QTest::newRow("a RAW and two developed pictures: Delete of the second")
        << twoDeveloped << EveryPicture << "IMG_0001.JPG" << Action::Delete << QStringList{"IMG_0001.JPG"}
        << rawWithHeic << QStringList{"IMG_0001.HEIC + IMG_0001.CR2, IMG_0001.CR2.xmp, IMG_0001.xmp"};
    // Filing a RAW also takes a JPEG that the list does not show. IMG_0002.CR2 has another base
    // name and stays.
    QTest::newRow("a RAW shown alone takes its sidecar and its picture")
        << QStringList{"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0001.xmp", "IMG_0002.CR2"} << "*.CR2"
        << "IMG_0001.CR2" << Action::Move << QStringList{"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0001.xmp"}
        << QStringList{"IMG_0002.CR2"} << QStringList{"IMG_0002.CR2"};
    QTest::newRow("a PNG beside a RAW goes alone")
        << QStringList{"IMG_0001.CR2", "IMG_0001.PNG", "IMG_0001.xmp"} << EveryPicture << "IMG_0001.PNG" << Action::Move
        << QStringList{"IMG_0001.PNG"} << QStringList{"IMG_0001.CR2", "IMG_0001.xmp"}
        << QStringList{"IMG_0001.CR2 + IMG_0001.xmp"};
}

void TestCaptures::eachCaptureIsFiledByItself() {
    QFETCH(QStringList, files);
    QFETCH(QString, pattern);
    QFETCH(QString, selected);
    QFETCH(Action, action);
    QFETCH(QStringList, filed);
    QFETCH(QStringList, left);
    QFETCH(QStringList, shownAfter);
    CaptureSorting s(files, pattern);
    QHash<QString, QByteArray> bytes;
    // The contents are read before the filing, since a Move or a Delete takes the files away.
    // Comparing them later shows that each name still has its own content, not merely that a file
    // of that name exists.
    for (const QString& name : files)
        bytes.insert(name, readAll(s.picture(name)));
    // Move is the option the window is expected to start with, so Copy alone needs a click, and it
    // must come before the target is double-clicked.
    if (action == Action::Copy)
        QTest::mouseClick(copyOption(s.mainWindow()), Qt::LeftButton);
    QVERIFY(s.click(selected));
    if (action == Action::Delete)
        QTest::mouseClick(deleteFileButton(s.mainWindow()), Qt::LeftButton);
    else
        s.doubleClickTarget(0);
    QCOMPARE(s.messages.texts(), QStringList());
    // The trash lies inside the temporary folder, because the fixture points XDG_DATA_HOME there,
    // so it holds nothing but what this case deleted.
    const QString to = action == Action::Delete ? s.trashFiles() : s.cats;
    QCOMPARE(sorted(entries(to)), sorted(filed));
    for (const QString& name : filed)
        QCOMPARE(readAll(to + u'/' + name), bytes.value(name));
    QCOMPARE(sorted(entries(s.pictures())), sorted(left));
    for (const QString& name : left)
        QCOMPARE(readAll(s.picture(name)), bytes.value(name));
    QCOMPARE(s.entriesShown(), shownAfter);
    // What the list shows after the filing is what reading the folder afresh shows.
    s.files()->reload();
    // The list updated by the filing must agree with one built from the disk; a stale companion
    // left in the model would pass the first comparison of names on disk but not both of these.
    QCOMPARE(s.entriesShown(), shownAfter);
}

// Two filings are undone in reverse and the first is done again. Throughout, the RAW must stay
// with the HEIC, even while the JPEG is away, and must not change over to the JPEG when that comes
// back.
void TestCaptures::undoAndRedoKeepTheRawWithItsPicture() {
    CaptureSorting s({"IMG_0001.CR2", "IMG_0001.HEIC", "IMG_0001.JPG", "IMG_0001.xmp"});
    const QStringList before{"IMG_0001.HEIC + IMG_0001.CR2, IMG_0001.xmp", "IMG_0001.JPG"};
    QCOMPARE(s.entriesShown(), before);
    QVERIFY(s.click(QStringLiteral("IMG_0001.JPG")));
    s.doubleClickTarget(0);
    QCOMPARE(entries(s.cats), QStringList{QStringLiteral("IMG_0001.JPG")});
    QVERIFY(s.click(QStringLiteral("IMG_0001.HEIC")));
    s.doubleClickTarget(0);
    QCOMPARE(entries(s.cats), (QStringList{"IMG_0001.CR2", "IMG_0001.HEIC", "IMG_0001.JPG", "IMG_0001.xmp"}));
    QCOMPARE(entries(s.pictures()), QStringList());

    QAction* undo = widget<QAction>(s.mainWindow(), "undoAction");
    QAction* redo = widget<QAction>(s.mainWindow(), "redoAction");
    // The last filing is undone first, as a unit: the HEIC returns with its RAW and sidecar, while
    // the JPEG from the earlier filing stays in Cats.
    undo->trigger();
    QCOMPARE(entries(s.pictures()), (QStringList{"IMG_0001.CR2", "IMG_0001.HEIC", "IMG_0001.xmp"}));
    QCOMPARE(entries(s.cats), QStringList{QStringLiteral("IMG_0001.JPG")});
    QCOMPARE(s.entriesShown(), QStringList{"IMG_0001.HEIC + IMG_0001.CR2, IMG_0001.xmp"});
    // With both pictures back, the list is divided as at the start, and the entry just brought
    // back is selected.
    undo->trigger();
    QCOMPARE(entries(s.cats), QStringList());
    QCOMPARE(s.entriesShown(), before);
    QCOMPARE(s.files()->fileName(), QStringLiteral("IMG_0001.JPG"));

    // Redo repeats the filing of the JPEG by itself. The RAW now lies beside it under the same
    // base name, yet it must not be taken along.
    redo->trigger();
    QCOMPARE(entries(s.cats), QStringList{QStringLiteral("IMG_0001.JPG")});
    QCOMPARE(entries(s.pictures()), (QStringList{"IMG_0001.CR2", "IMG_0001.HEIC", "IMG_0001.xmp"}));
    QCOMPARE(s.messages.texts(), QStringList());
}

void TestCaptures::sidecarWrittenLaterGoesAlong() {
    // Another program writes a sidecar beside a listed picture: the list follows, and the Move takes it.
    CaptureSorting s({"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0002.JPG"});
    QCOMPARE(s.entriesShown(), (QStringList{"IMG_0001.JPG + IMG_0001.CR2", "IMG_0002.JPG"}));
    // The file is written behind the window's back and no refresh is asked for. QTRY_COMPARE runs
    // the event loop while it waits, which gives the window the chance to notice the change; a
    // plain QCOMPARE would look too early.
    QVERIFY(writeFile(s.picture(QStringLiteral("IMG_0001.xmp")), "written later"));
    QTRY_COMPARE(s.entriesShown(), (QStringList{"IMG_0001.JPG + IMG_0001.CR2, IMG_0001.xmp", "IMG_0002.JPG"}));
    QVERIFY(s.click(QStringLiteral("IMG_0001.JPG")));
    s.doubleClickTarget(0);
    QCOMPARE(entries(s.cats), (QStringList{"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0001.xmp"}));
    // The content proves that the later file itself was filed.
    QCOMPARE(readAll(s.cats + QStringLiteral("/IMG_0001.xmp")), QByteArray("written later"));
}

void TestCaptures::undoSelectsTheEntryThatNowStandsForTheFile() {
    // The RAW, filed with its JPEG while the pattern listed RAWs alone, comes back to a list that shows the
    // JPEG for both: the JPEG is selected.
    CaptureSorting s({"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0002.CR2", "IMG_0003.JPG"}, QStringLiteral("*.cr2"));
    QVERIFY(s.click(QStringLiteral("IMG_0001.CR2")));
    s.doubleClickTarget(0);
    QCOMPARE(entries(s.cats), (QStringList{"IMG_0001.CR2", "IMG_0001.JPG"}));
    patternEdit(s.mainWindow())->setText(EveryPicture);
    // Another entry is made current first; otherwise the selection checked at the end might be one
    // that the Undo never touched.
    QVERIFY(s.click(QStringLiteral("IMG_0003.JPG")));
    widget<QAction>(s.mainWindow(), "undoAction")->trigger();
    QCOMPARE(entries(s.cats), QStringList());
    QCOMPARE(s.entriesShown(), (QStringList{"IMG_0001.JPG + IMG_0001.CR2", "IMG_0002.CR2", "IMG_0003.JPG"}));
    // The RAW has no row of its own under the new pattern. Looking for the filed name alone would
    // find nothing, so the selection has to go to the entry that has it as a companion.
    QCOMPARE(s.files()->fileName(), QStringLiteral("IMG_0001.JPG"));
}

void TestCaptures::undoOfAPictureThePatternLeavesOutKeepsTheSelection() {
    CaptureSorting s({"photo.jpg", "photo.png", "other.jpg"});
    QVERIFY(s.click(QStringLiteral("photo.png")));
    s.doubleClickTarget(0);
    QCOMPARE(entries(s.cats), QStringList{QStringLiteral("photo.png")});
    // From here on photo.png cannot be listed, although the Undo will put it back into the folder.
    patternEdit(s.mainWindow())->setText(QStringLiteral("*.jpg"));
    QVERIFY(s.click(QStringLiteral("photo.jpg")));
    widget<QAction>(s.mainWindow(), "undoAction")->trigger();
    QCOMPARE(entries(s.pictures()), (QStringList{"other.jpg", "photo.jpg", "photo.png"}));
    QCOMPARE(s.listed(), (QStringList{"other.jpg", "photo.jpg"}));
    // other.jpg is the first row, so a list that fell back to its beginning after the Undo would
    // fail here.
    QCOMPARE(s.files()->fileName(), QStringLiteral("photo.jpg"));
}

// The test counts on IMG_0002.JPG being in each row: it must stay behind and become the current
// entry. The names in moved stand in the order entries() gives, since they are compared without
// sorting.
void TestCaptures::captureMovesAsOne_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QStringList>("moved");
    const QStringList pair{"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0002.JPG"};
    QTest::newRow("JPEG + RAW") << pair << "IMG_0001.JPG" << QStringList{"IMG_0001.CR2", "IMG_0001.JPG"};
    QTest::newRow("RAW alone with its sidecar") << QStringList{"IMG_0001.CR2", "IMG_0001.CR2.xmp", "IMG_0002.JPG"}
                                                << "IMG_0001.CR2" << QStringList{"IMG_0001.CR2", "IMG_0001.CR2.xmp"};
    QTest::newRow("two RAWs of one name") << QStringList{"IMG_0001.CR2", "IMG_0001.DNG", "IMG_0002.JPG"}
                                          << "IMG_0001.CR2" << QStringList{"IMG_0001.CR2", "IMG_0001.DNG"};
    QTest::newRow("both sidecar styles") << QStringList{"IMG_0001.CR2", "IMG_0001.CR2.xmp", "IMG_0001.JPG",
                                                        "IMG_0001.xmp", "IMG_0002.JPG"}
                                         << "IMG_0001.JPG"
                                         << QStringList{"IMG_0001.CR2", "IMG_0001.CR2.xmp", "IMG_0001.JPG",
                                                        "IMG_0001.xmp"};
}

void TestCaptures::captureMovesAsOne() {
    QFETCH(QStringList, files);
    QFETCH(QString, selected);
    QFETCH(QStringList, moved);
    CaptureSorting s(files);
    QHash<QString, QByteArray> bytes;
    for (const QString& name : moved)
        bytes.insert(name, readAll(s.picture(name)));
    QVERIFY(s.select(selected));
    s.doubleClickTarget(0);
    QCOMPARE(entries(s.cats), moved);
    for (const QString& name : moved)
        QCOMPARE(readAll(s.cats + u'/' + name), bytes.value(name));
    QCOMPARE(entries(s.pictures()), QStringList{QStringLiteral("IMG_0002.JPG")});
    // The counter goes up by one for a capture, whether it has two files or four.
    QCOMPARE(s.mainWindow()->statusText(), QStringLiteral("Files Moved/Copied 1"));
    // The moved entry is gone from the list, and the selection passes to the next one.
    QCOMPARE(s.files()->fileName(), QStringLiteral("IMG_0002.JPG"));
    QCOMPARE(s.messages.shown().size(), 0);
}

void TestCaptures::copyAndDeleteOfACapture() {
    CaptureSorting s({"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0001.xmp", "IMG_0002.JPG"});
    const QStringList capture{"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0001.xmp"};
    QTest::mouseClick(copyOption(s.mainWindow()), Qt::LeftButton);
    QVERIFY(s.select(QStringLiteral("IMG_0001.JPG")));
    s.doubleClickTarget(0);
    QCOMPARE(entries(s.cats), capture);
    // A Copy must leave the originals of the companions in place too, not just that of the
    // picture.
    QCOMPARE(entries(s.pictures()), capture + QStringList{"IMG_0002.JPG"});

    // Selected by name again, so the Delete does not depend on what the Copy left selected. It
    // works the same with the Copy option still on.
    QVERIFY(s.select(QStringLiteral("IMG_0001.JPG")));
    QTest::mouseClick(deleteFileButton(s.mainWindow()), Qt::LeftButton);
    QCOMPARE(entries(s.pictures()), QStringList{QStringLiteral("IMG_0002.JPG")});
    QCOMPARE(entries(s.trashFiles()), capture);
    // The trash keeps one info entry for each file in it, so the capture of three files needs
    // three.
    QCOMPARE(entries(s.trashInfo()).size(), 3);
    // The message names the picture and counts its companions: three files are "IMG_0001.JPG and 2
    // files".
    QCOMPARE(s.mainWindow()->lastAction(), QStringLiteral("IMG_0001.JPG and 2 files moved to the trash"));
}

void TestCaptures::undoBringsTheWholeCaptureBack() {
    CaptureSorting s({"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0001.xmp", "IMG_0002.JPG"});
    QVERIFY(s.select(QStringLiteral("IMG_0001.JPG")));
    s.doubleClickTarget(0);
    // Makes sure the filing took place; without it the checks after the Undo would also hold if
    // nothing had ever moved.
    QCOMPARE(entries(s.cats).size(), 3);
    widget<QAction>(s.mainWindow(), "undoAction")->trigger();
    QCOMPARE(entries(s.cats), QStringList());
    QCOMPARE(entries(s.pictures()), (QStringList{"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0001.xmp", "IMG_0002.JPG"}));
    QCOMPARE(s.files()->fileName(), QStringLiteral("IMG_0001.JPG"));
}

void TestCaptures::sameNameCompanionAtTheDestinationIsReplacedSafely() {
    // As the picture itself: a differing file of the same name goes to the trash first.
    CaptureSorting s({"IMG_0001.CR2", "IMG_0001.JPG"});
    QVERIFY(QDir().mkpath(s.cats));
    // The clash concerns the companion alone; Cats has no IMG_0001.JPG. The rule for replacing a
    // file must therefore be applied to the companions one by one, not just to the selected
    // picture.
    QVERIFY(writeFile(s.cats + QStringLiteral("/IMG_0001.CR2"), "an older RAW"));
    const QByteArray raw = readAll(s.picture(QStringLiteral("IMG_0001.CR2")));
    QVERIFY(s.select(QStringLiteral("IMG_0001.JPG")));
    s.doubleClickTarget(0);
    QCOMPARE(readAll(s.cats + QStringLiteral("/IMG_0001.CR2")), raw);
    QCOMPARE(readAll(s.trashFiles() + QStringLiteral("/IMG_0001.CR2")), QByteArray("an older RAW"));
}

void TestCaptures::companionThatCannotBeMovedKeepsTheCapture() {
    // A folder where the sidecar would go: nothing, root included, can put a file there.
    CaptureSorting s({"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0001.xmp", "IMG_0002.JPG"});
    QVERIFY(QDir().mkpath(s.cats + QStringLiteral("/IMG_0001.xmp")));
    const QByteArray picture = readAll(s.picture(QStringLiteral("IMG_0001.JPG")));
    QVERIFY(s.select(QStringLiteral("IMG_0001.JPG")));
    // The answer is set beforehand because the message comes up during the double click.
    s.messages.answer(MessageAnswer::Ok);
    s.doubleClickTarget(0);
    // One file that cannot go holds back the other two as well, although nothing stands in their
    // way. Cats must end with the planted folder alone, so no part of the capture may remain there
    // either.
    QCOMPARE(entries(s.pictures()), (QStringList{"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0001.xmp", "IMG_0002.JPG"}));
    QCOMPARE(readAll(s.picture(QStringLiteral("IMG_0001.JPG"))), picture);
    QCOMPARE(entries(s.cats), QStringList{QStringLiteral("IMG_0001.xmp")});
    QCOMPARE(s.messages.shown().size(), 1);
    // The size was checked just before, so first() has an element. The beginning alone is
    // compared, which leaves the rest of the text, after the reason, open.
    const QString text = s.messages.texts().first();
    QVERIFY2(text.startsWith(QStringLiteral("IMG_0001.JPG and 2 files were not moved to Cats: IMG_0001.xmp could not "
                                            "be moved")),
             qPrintable(text));
    // A capture that stayed where it was is not counted.
    QCOMPARE(s.mainWindow()->statusText(), QStringLiteral("Files Moved/Copied 0"));
}

void TestCaptures::captureAcrossFileSystems() {
    // Declared before the window's fixture, so it is destroyed after it: the file system outlives
    // the window that files onto it. Where one cannot be set up, the case is skipped with the
    // reason.
    ScratchFileSystem card(4 * 1024 * 1024, true);
    if (!card.isValid())
        QSKIP(card.reason().constData());
    CaptureSorting s({"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0001.xmp", "IMG_0002.JPG"});
    const QString other = card.path() + QStringLiteral("/Cats");
    QVERIFY(QDir().mkpath(other));
    // Points the Cats target at a folder on the other file system, so a double click on row 0 now
    // files there. A rename cannot cross file systems, so the files have to be copied over and the
    // originals removed; both ends are checked for that.
    s.state().targets.setSlot(0, other);
    QVERIFY(s.select(QStringLiteral("IMG_0001.JPG")));
    s.doubleClickTarget(0);
    QCOMPARE(entries(other), (QStringList{"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0001.xmp"}));
    // The fixture writes a sidecar's own name into it, hence this content.
    QCOMPARE(readAll(other + QStringLiteral("/IMG_0001.xmp")), QByteArray("IMG_0001.xmp"));
    QCOMPARE(entries(s.pictures()), QStringList{QStringLiteral("IMG_0002.JPG")});
}

void TestCaptures::companionThatIsALinkIsFiledAsTheLink_data() {
    QTest::addColumn<bool>("copying");
    QTest::addColumn<bool>("otherDisk");
    // Makes four rows, from "Move" to "Copy to another file system". The two kinds of disk matter
    // because a link can be renamed on one file system but has to be made anew on another.
    for (const bool copying : {false, true})
        for (const bool otherDisk : {false, true})
            QTest::addRow("%s%s", copying ? "Copy" : "Move", otherDisk ? " to another file system" : "")
                << copying << otherDisk;
}

void TestCaptures::companionThatIsALinkIsFiledAsTheLink() {
    // A sidecar planted as a link to a file the user never saw: the link travels with its picture, on the
    // filing, its Undo and its Redo, and what it leads to is never copied anywhere.
    QFETCH(bool, copying);
    QFETCH(bool, otherDisk);
    ScratchFileSystem card(4 * 1024 * 1024, true);
    // The rows on one disk do not need the second file system and still run where it cannot be set
    // up.
    if (otherDisk && !card.isValid())
        QSKIP(card.reason().constData());
    CaptureSorting s({"IMG_0001.JPG", "IMG_0002.JPG"});
    // Outside the pictures folder, so it is not listed, and a copy of it in Cats or in the trash
    // could come from nothing but the link.
    const QString secret = s.dir.filePath(QStringLiteral("secret.txt"));
    QVERIFY(writeFile(secret, "the user's secret"));
    const QString sidecar = s.picture(QStringLiteral("IMG_0001.xmp"));
    QVERIFY(QFile::link(secret, sidecar));
    const QString cats = otherDisk ? card.path() + QStringLiteral("/Cats") : s.cats;
    QVERIFY(QDir().mkpath(cats));
    s.state().targets.setSlot(0, cats);
    (copying ? copyOption(s.mainWindow()) : moveOption(s.mainWindow()))->click();
    // The link was made after the fixture had listed the folder, so the list is brought up to date
    // before the picture is clicked.
    s.files()->refresh();
    QVERIFY(s.click(QStringLiteral("IMG_0001.JPG")));
    // Settles that the link counts as a companion, so that what follows is about how it is filed
    // and not about whether it was found.
    QCOMPARE(s.mainWindow()->fileCompanions(s.files()->currentIndex().row()),
             QStringList{QStringLiteral("IMG_0001.xmp")});

    const QString filed = cats + QStringLiteral("/IMG_0001.xmp");
    const QByteArray text = QFile::encodeName(secret);
    // Shared by the filing and its Redo. A failing QCOMPARE in here returns from the lambda alone
    // and not from the test, which is why each call is followed by a look at currentTestFailed().
    const auto checkFiled = [&] {
        QCOMPARE(entries(cats), (QStringList{"IMG_0001.JPG", "IMG_0001.xmp"}));
        QVERIFY(QFileInfo(filed).isSymLink());
        // Compares where the link points, byte for byte. Reading the file instead would follow the
        // link and could not tell it from a copy of the secret.
        QCOMPARE(linkText(filed), text);
        // copying doubles as the expected answer: after a Copy the original is still there, after
        // a Move it is not. The same goes for the link in the next check.
        QCOMPARE(QFileInfo::exists(s.picture(QStringLiteral("IMG_0001.JPG"))), copying);
        QCOMPARE(linkText(sidecar), copying ? text : QByteArray("<no link>"));
    };
    s.doubleClickTarget(0);
    QTRY_COMPARE(entries(cats).size(), 2);
    checkFiled();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(s.messages.shown().size(), 0);

    widget<QAction>(s.mainWindow(), "undoAction")->trigger();
    QTRY_COMPARE(entries(cats), QStringList());
    // Holds for both actions: a Move has to bring the link back as a link, and a Copy must have
    // left the original alone.
    QCOMPARE(linkText(sidecar), text);
    QVERIFY(QFileInfo::exists(s.picture(QStringLiteral("IMG_0001.JPG"))));
    // Undoing a Copy sends the copy to the trash: the link, never the file it leads to.
    const QString trashed = s.trashFiles() + QStringLiteral("/IMG_0001.xmp");
    // trashFiles() is the trash in the test's own data folder, so the check is limited to a copy
    // that was made on the same disk.
    if (copying && !otherDisk)
        QCOMPARE(linkText(trashed), text);

    widget<QAction>(s.mainWindow(), "redoAction")->trigger();
    QTRY_COMPARE(entries(cats).size(), 2);
    checkFiled();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(s.messages.shown().size(), 0);
    // Checked last, after the filing, Undo and Redo: none of them may have written through the
    // link.
    QCOMPARE(readAll(secret), QByteArray("the user's secret"));
}

void TestCaptures::toggleOffFilesEachFileAlone() {
    CaptureSorting s({"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0001.xmp"});
    // The action is a toggle, and the case expects it to be on at the start, so one trigger turns
    // companions off.
    widget<QAction>(s.mainWindow(), "companionsAction")->trigger();
    // The RAW now has a row of its own because the pattern matches it; the sidecar matches nothing
    // in the pattern and disappears from the list.
    QCOMPARE(s.listed(), (QStringList{"IMG_0001.CR2", "IMG_0001.JPG"}));
    QVERIFY(s.select(QStringLiteral("IMG_0001.JPG")));
    s.doubleClickTarget(0);
    QCOMPARE(entries(s.cats), QStringList{QStringLiteral("IMG_0001.JPG")});
    // The RAW and the sidecar stay, although with the toggle on both would have gone with the
    // JPEG.
    QCOMPARE(entries(s.pictures()), (QStringList{"IMG_0001.CR2", "IMG_0001.xmp"}));
}

// The class with Q_OBJECT stands in a .cpp file, so the code moc generates for it has to be
// included below, in this same file and after the class; without that the program does not link.
QTEST_MAIN(TestCaptures)
#include "tst_captures.moc"

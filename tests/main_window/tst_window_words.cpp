// The sentences the window makes of the core libraries' outcomes go through the translation whole: a
// translation may put the file, the reason and the numbers where its language wants them, and picks the plural
// form for the number.

#include "main_window/listing_words.h"
#include "main_window/picture_words.h"
#include "main_window/targets_words.h"

#include <QCoreApplication>
#include <QTest>
#include <QTranslator>

namespace {

/// A translation of a few sentences, each with its arguments in another order than the English one; the
/// plural forms say which form was asked for.
class ReorderingTranslation : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override {
        Q_UNUSED(disambiguation);
        const QString key = QString::fromUtf8(context) + u'|' + QString::fromUtf8(source);
        if (key == QStringLiteral("TargetsWords|The targets file %1 could not be read: %2. It will not be "
                                  "overwritten."))
            return QStringLiteral("[%2] Zieldatei %1 nicht lesbar.");
        if (key == QStringLiteral("TargetsWords|The targets file %1 is too large to be read (%2 bytes). It will not be "
                                  "overwritten."))
            return n == 1 ? QStringLiteral("%1: ein Byte (%2)") : QStringLiteral("%1: %2 Bytes");
        if (key == QStringLiteral("TargetsWords|Could not save the targets to %1: %2"))
            return QStringLiteral("%2 — %1");
        if (key == QStringLiteral("PictureWords|This picture is in the %1 format, but its decoder (%2) is not "
                                  "installed."))
            return QStringLiteral("Dekoder %2 fehlt für %1.");
        if (key == QStringLiteral("PictureFormats|camera RAW"))
            return QStringLiteral("Kamera-RAW");
        if (key == QStringLiteral("ListingWords|Folders more than %n levels below this one are not listed."))
            return n == 1 ? QStringLiteral("Eine Ebene.") : QStringLiteral("%n Ebenen.");
        return QString();
    }
    bool isEmpty() const override { return false; }
};

} // namespace

class TestWindowWords : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void sentencesAreTranslatedWhole();

private:
    ReorderingTranslation m_translation;
};

void TestWindowWords::initTestCase() {
    QVERIFY(QCoreApplication::installTranslator(&m_translation));
}

void TestWindowWords::cleanupTestCase() {
    QCoreApplication::removeTranslator(&m_translation);
}

void TestWindowWords::sentencesAreTranslatedWhole() {
    // A path and a reason that hold "%1" stay as they are: nothing is substituted twice.
    const QString path = QStringLiteral("/opt/%1/targets.ini");
    TargetsLoadResult unreadable;
    unreadable.state = TargetsFileState::Unreadable;
    unreadable.errorText = QStringLiteral("Input/output error %2");
    QCOMPARE(targetsLoadMessage(unreadable, path),
             QStringLiteral("[Input/output error %2] Zieldatei /opt/%1/targets.ini nicht lesbar."));

    TargetsLoadResult tooLarge;
    tooLarge.state = TargetsFileState::TooLarge;
    tooLarge.size = 1;
    QCOMPARE(targetsLoadMessage(tooLarge, path), QStringLiteral("/opt/%1/targets.ini: ein Byte (1)"));
    tooLarge.size = 16777216;
    QCOMPARE(targetsLoadMessage(tooLarge, path), QStringLiteral("/opt/%1/targets.ini: 16777216 Bytes"));
    // Above what a plural form's number holds, the size is still said exactly.
    tooLarge.size = 5000000000;
    QCOMPARE(targetsLoadMessage(tooLarge, path), QStringLiteral("/opt/%1/targets.ini: 5000000000 Bytes"));

    TargetsSaveResult failed;
    failed.error = QStringLiteral("No space left on device");
    QCOMPARE(targetsSaveFailureMessage(path, failed), QStringLiteral("No space left on device — /opt/%1/targets.ini"));

    PictureLoad load;
    load.failure = PictureFailure::NotAPicture;
    load.problem = PictureProblem::DecoderMissing;
    load.format = QStringLiteral("camera RAW");
    load.decoder = QStringLiteral("LibRaw");
    QCOMPARE(pictureFailureMessage(load), QStringLiteral("Dekoder LibRaw fehlt für Kamera-RAW."));

    SubfolderWalk walk;
    SubfolderWalkEnd end;
    end.depthReached = true;
    walk.depthLimit = 1;
    QCOMPARE(subfolderLimitText(end, walk), QStringLiteral("Eine Ebene."));
    walk.depthLimit = 8;
    QCOMPARE(subfolderLimitText(end, walk), QStringLiteral("8 Ebenen."));
}

QTEST_GUILESS_MAIN(TestWindowWords)
#include "tst_window_words.moc"

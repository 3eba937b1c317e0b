// The sentences the window makes of what a filing's file operation returned: the file, the target and the
// reason, in the OS's words or the program's own.

#include "filing/file_op_words.h"

#include <QTest>
#include <cerrno>
#include <cstring>

// Checks, row by row, the sentence that filingFailureMessage makes from a transfer kind, a
// FileOpResult, a file name and a target name. The data method supplies the result's parts and the
// exact sentence expected; the test method assembles the result from them and compares. No file is
// touched and no window is opened, so a row can describe a full disk or a read-only mount simply
// by its errno value.
Q_DECLARE_METATYPE(Transfer)
Q_DECLARE_METATYPE(FileOpStatus)
Q_DECLARE_METATYPE(FileOpReason)

class TestFilingWords : public QObject {
    Q_OBJECT
private slots:
    void failureMessages_data();
    void failureMessages();
};

void TestFilingWords::failureMessages_data() {
    QTest::addColumn<Transfer>("transfer");
    QTest::addColumn<FileOpStatus>("status");
    QTest::addColumn<int>("error");
    QTest::addColumn<FileOpReason>("reason");
    QTest::addColumn<QString>("message");
    const QString name = QStringLiteral("IMG_0017.JPG");
    // Rows with this reason and a Failed or SourceKept status expect the system's error text in
    // the sentence. That text is strerror's English wording, so the rows depend on the locale the
    // test runs in.
    const FileOpReason os = FileOpReason::OsError;
    QTest::newRow("full disk") << Transfer::Move << FileOpStatus::Failed << ENOSPC << os
                               << name + QStringLiteral(" was not moved to Cats: No space left on device");
    QTest::newRow("read-only mount") << Transfer::Copy << FileOpStatus::Failed << EROFS << os
                                     << name + QStringLiteral(" was not copied to Cats: Read-only file system");
    QTest::newRow("target folder gone") << Transfer::Move << FileOpStatus::Failed << ENOENT << os
                                        << name + QStringLiteral(" was not moved to Cats: No such file or directory");
    // SourceKept changes the verb: although the transfer is a Move, the sentence says "was
    // copied", because the picture now exists twice.
    QTest::newRow("both places") << Transfer::Move << FileOpStatus::SourceKept << EROFS << os
                                 << name + QStringLiteral(" was copied to Cats but could not be removed from its "
                                                          "folder: Read-only file system. The picture is now in "
                                                          "both places.");
    // With error code 0 there is no system text, so the explanation has to come from the reason
    // alone.
    QTest::newRow("both places, the source renamed meanwhile")
        << Transfer::Move << FileOpStatus::SourceKept << 0 << FileOpReason::NameTaken
        << name + QStringLiteral(" was copied to Cats but could not be removed from its folder: Another file has "
                                 "taken its name meanwhile. The picture is now in both places.");
    QTest::newRow("changed while copied")
        << Transfer::Copy << FileOpStatus::SourceChanged << 0 << FileOpReason::ChangedWhileCopied
        << name + QStringLiteral(" was not copied to Cats: It changed while it was being copied");
    // The EXDEV text must not appear here: the expected sentence is the same whatever the error
    // code says.
    QTest::newRow("no trash for the older file")
        << Transfer::Copy << FileOpStatus::NotTrashed << EXDEV << os
        << name + QStringLiteral(" already exists in the target folder and could not be moved to the trash. "
                                 "Nothing was filed.");
    // Success gives an empty message, even though the reason field still holds OsError.
    QTest::newRow("filed fine") << Transfer::Move << FileOpStatus::Ok << 0 << os << QString();
}

void TestFilingWords::failureMessages() {
    QFETCH(Transfer, transfer);
    QFETCH(FileOpStatus, status);
    QFETCH(int, error);
    QFETCH(FileOpReason, reason);
    QFETCH(QString, message);
    FileOpResult r;
    r.status = status;
    r.errorCode = error;
    // Code 0 is kept as an empty text because strerror(0) returns a text too, such as "Success";
    // ENOSPC gives "No space left on device".
    r.errorText = error ? QString::fromLocal8Bit(std::strerror(error)) : QString();
    r.reason = reason;
    QCOMPARE(filingFailureMessage(transfer, r, QStringLiteral("IMG_0017.JPG"), QStringLiteral("Cats")), message);
}

QTEST_GUILESS_MAIN(TestFilingWords)
#include "tst_filing_words.moc"

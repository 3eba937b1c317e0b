// Two cameras' pictures of one name meeting in a target folder, through the real window: Replace says what went
// to the trash, Keep Both files the whole capture under the first free number and Undo brings every file back
// under its own name, Ask asks with both files' sizes and dates, and a name taken on the way is never replaced.

#include "filesystem/test_hooks.h"
#include "filing/sorting_fixture.h"
#include "registry/settings.h"

#include <QAction>
#include <QDateTime>
#include <QRadioButton>
#include <atomic>
#include <memory>

using namespace sorting;

namespace {

const QString EveryPicture = QStringLiteral("*.jpg;*.cr2");

bool isPictureName(const QString& name) {
    return name.endsWith(QLatin1String(".JPG"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String(".CR2"), Qt::CaseInsensitive);
}

/// The other camera's file of that name: short text, so it differs from every file of this card.
QByteArray otherCamera(const QString& name) {
    return "the other camera's " + name.toUtf8();
}

/// A card's files in Pictures (the pictures as real JPEGs of a colour each, the sidecars as text) and a target
/// Cats holding the other camera's files of `there`.
struct SameNames : Sorting {
    QString cats = targetFolder(QStringLiteral("Cats"));
    QHash<QString, QByteArray> card;

    SameNames(const QStringList& names, const QStringList& there) {
        addTarget(QStringLiteral("Cats"), cats);
        QDir().mkpath(pictures());
        int n = 0;
        for (const QString& name : names) {
            if (isPictureName(name))
                writePicture(picture(name), colourOf(n++));
            else
                writeFile(picture(name), "this card's " + name.toUtf8());
            card[name] = readAll(picture(name));
        }
        for (const QString& name : there)
            writeFile(inCats(name), otherCamera(name));
        patternEdit(mainWindow())->setText(EveryPicture);
        files()->setPath(pictures());
    }

    QString inCats(const QString& name) const { return cats + u'/' + name; }
    void choose(const char* action) { widget<QAction>(mainWindow(), action)->trigger(); }

    /// Selects the entry and double-clicks Cats, as the user files it; false when it is not listed or the
    /// filing did not end.
    bool fileIntoCats(const QString& name) {
        if (!mainWindow()->selectFileNamed(name))
            return false;
        doubleClickTarget(0);
        return window.settle();
    }
    bool trigger(const char* action) {
        widget<QAction>(mainWindow(), action)->trigger();
        return window.settle();
    }
    QString said() const { return mainWindow()->lastAction(); }
};

QStringList sortedNames(QStringList names) {
    names.sort();
    return names;
}

} // namespace

class TestSameNames : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void keepBothFilesTheCaptureUnderOneFreeNumber_data();
    void keepBothFilesTheCaptureUnderOneFreeNumber();
    void identicalContentIsReplacedAsBefore_data();
    void identicalContentIsReplacedAsBefore();
    void replaceSaysWhatWentToTheTrash_data();
    void replaceSaysWhatWentToTheTrash();
    void askIsAnswered_data();
    void askIsAnswered();
    void nameTakenOnTheWayIsNeverReplaced_data();
    void nameTakenOnTheWayIsNeverReplaced();
};

void TestSameNames::cleanup() {
    setHistoryCheckpointForTest({});
}

void TestSameNames::keepBothFilesTheCaptureUnderOneFreeNumber_data() {
    QTest::addColumn<QStringList>("capture");
    QTest::addColumn<QStringList>("there");
    QTest::addColumn<QStringList>("filedAs");
    QTest::addColumn<QString>("said");
    QTest::newRow("RAW and the base name's sidecar")
        << QStringList{"IMG_0069.JPG", "IMG_0069.CR2", "IMG_0069.xmp"} << QStringList{"IMG_0069.JPG"}
        << QStringList{"IMG_0069 (2).JPG", "IMG_0069 (2).CR2", "IMG_0069 (2).xmp"}
        << "IMG_0069.JPG and 2 files moved to Cats as IMG_0069 (2).JPG and 2 files; the IMG_0069.JPG there was kept";
    QTest::newRow("the RAW's own sidecar")
        << QStringList{"IMG_0069.JPG", "IMG_0069.CR2", "IMG_0069.CR2.xmp"} << QStringList{"IMG_0069.JPG"}
        << QStringList{"IMG_0069 (2).JPG", "IMG_0069 (2).CR2", "IMG_0069 (2).CR2.xmp"}
        << "IMG_0069.JPG and 2 files moved to Cats as IMG_0069 (2).JPG and 2 files; the IMG_0069.JPG there was kept";
    QTest::newRow("only the picture's sidecar is taken")
        << QStringList{"IMG_0069.JPG", "IMG_0069.JPG.xmp"} << QStringList{"IMG_0069.JPG.xmp"}
        << QStringList{"IMG_0069 (2).JPG", "IMG_0069 (2).JPG.xmp"}
        << "IMG_0069.JPG and IMG_0069.JPG.xmp moved to Cats as IMG_0069 (2).JPG and IMG_0069 (2).JPG.xmp; the "
           "IMG_0069.JPG.xmp there was kept";
    QTest::newRow("only the RAW's name is taken")
        << QStringList{"IMG_0069.JPG", "IMG_0069.CR2"} << QStringList{"IMG_0069.CR2"}
        << QStringList{"IMG_0069 (2).JPG", "IMG_0069 (2).CR2"}
        << "IMG_0069.JPG and IMG_0069.CR2 moved to Cats as IMG_0069 (2).JPG and IMG_0069 (2).CR2; the IMG_0069.CR2 "
           "there was kept";
    // A number is free only when no file of its base name is there: the RAW or sidecar would join the capture.
    QTest::newRow("a RAW holds the first number")
        << QStringList{"IMG_0069.JPG", "IMG_0069.CR2"} << QStringList{"IMG_0069.JPG", "IMG_0069 (2).CR2"}
        << QStringList{"IMG_0069 (3).JPG", "IMG_0069 (3).CR2"}
        << "IMG_0069.JPG and IMG_0069.CR2 moved to Cats as IMG_0069 (3).JPG and IMG_0069 (3).CR2; the IMG_0069.JPG "
           "there was kept";
    QTest::newRow("a sidecar holds the first number")
        << QStringList{"IMG_0069.JPG"} << QStringList{"IMG_0069.JPG", "IMG_0069 (2).xmp"}
        << QStringList{"IMG_0069 (3).JPG"}
        << "IMG_0069.JPG moved to Cats as IMG_0069 (3).JPG; the IMG_0069.JPG there was kept";
}

void TestSameNames::keepBothFilesTheCaptureUnderOneFreeNumber() {
    QFETCH(QStringList, capture);
    QFETCH(QStringList, there);
    QFETCH(QStringList, filedAs);
    QFETCH(QString, said);
    SameNames s(capture, there);
    s.choose("sameNameKeepBothAction");
    QVERIFY(s.fileIntoCats(capture.first()));
    QCOMPARE(s.messages.shown().size(), 0);
    QCOMPARE(s.said(), said);
    QCOMPARE(entries(s.cats), sortedNames(there + filedAs));
    for (qsizetype i = 0; i < capture.size(); ++i)
        QCOMPARE(readAll(s.inCats(filedAs[i])), s.card[capture[i]]);
    for (const QString& name : there)
        QCOMPARE(readAll(s.inCats(name)), otherCamera(name));
    QCOMPARE(entries(s.pictures()), QStringList());
    QCOMPARE(entries(s.trashFiles()), QStringList());
    // The new names stay one capture in Cats: the file list there shows one entry for them.
    s.files()->setPath(s.cats);
    QVERIFY(listed(s.files()).contains(filedAs.first()));
    for (const QString& name : filedAs.mid(1))
        QVERIFY2(!listed(s.files()).contains(name), qPrintable(name));
    s.files()->setPath(s.pictures());

    // Undo: every file back under its own name, and the other camera's files as they were.
    QVERIFY(s.trigger("undoAction"));
    QCOMPARE(entries(s.pictures()), sortedNames(capture));
    for (const QString& name : capture)
        QCOMPARE(readAll(s.picture(name)), s.card[name]);
    QCOMPARE(entries(s.cats), sortedNames(there));
    // Redo: under the names the filing gave, again.
    QVERIFY(s.trigger("redoAction"));
    QCOMPARE(entries(s.cats), sortedNames(there + filedAs));
    QCOMPARE(readAll(s.inCats(filedAs.first())), s.card[capture.first()]);
}

void TestSameNames::identicalContentIsReplacedAsBefore_data() {
    QTest::addColumn<QByteArray>("choice");
    QTest::newRow("Keep Both") << QByteArray("sameNameKeepBothAction");
    QTest::newRow("Ask") << QByteArray("sameNameAskAction");
}

void TestSameNames::identicalContentIsReplacedAsBefore() {
    // The same picture filed again (from a second copy of the card): no number, no question, nothing trashed.
    QFETCH(QByteArray, choice);
    SameNames s({"IMG_0069.JPG", "IMG_0069.CR2"}, {});
    QVERIFY(QDir().mkpath(s.cats));
    QVERIFY(QFile::copy(s.picture(QStringLiteral("IMG_0069.JPG")), s.inCats(QStringLiteral("IMG_0069.JPG"))));
    s.choose(choice.constData());
    QVERIFY(s.fileIntoCats(QStringLiteral("IMG_0069.JPG")));
    QCOMPARE(s.messages.shown().size(), 0);
    QCOMPARE(entries(s.cats), (QStringList{"IMG_0069.CR2", "IMG_0069.JPG"}));
    QCOMPARE(readAll(s.inCats(QStringLiteral("IMG_0069.CR2"))), s.card[QStringLiteral("IMG_0069.CR2")]);
    QCOMPARE(entries(s.trashFiles()), QStringList());
    QCOMPARE(s.said(), QStringLiteral("IMG_0069.JPG and IMG_0069.CR2 moved to Cats"));
}

void TestSameNames::replaceSaysWhatWentToTheTrash_data() {
    QTest::addColumn<bool>("copying");
    QTest::addColumn<QStringList>("capture");
    QTest::addColumn<QStringList>("there");
    QTest::addColumn<QString>("said");
    QTest::newRow("Move") << false << QStringList{"IMG_0069.JPG"} << QStringList{"IMG_0069.JPG"}
                          << "IMG_0069.JPG moved to Cats; the IMG_0069.JPG that was there is in the trash";
    QTest::newRow("Copy") << true << QStringList{"IMG_0069.JPG"} << QStringList{"IMG_0069.JPG"}
                          << "IMG_0069.JPG copied to Cats; the IMG_0069.JPG that was there is in the trash";
    QTest::newRow("a capture over two") << false << QStringList{"IMG_0069.JPG", "IMG_0069.CR2"}
                                        << QStringList{"IMG_0069.CR2", "IMG_0069.JPG"}
                                        << "IMG_0069.JPG and IMG_0069.CR2 moved to Cats; the IMG_0069.JPG and "
                                           "IMG_0069.CR2 that were there are in the trash";
    QTest::newRow("nothing there") << false << QStringList{"IMG_0069.JPG"} << QStringList{}
                                   << "IMG_0069.JPG moved to Cats";
}

void TestSameNames::replaceSaysWhatWentToTheTrash() {
    // Replace is what a first start does, unasked.
    QFETCH(bool, copying);
    QFETCH(QStringList, capture);
    QFETCH(QStringList, there);
    QFETCH(QString, said);
    SameNames s(capture, there);
    QVERIFY(widget<QAction>(s.mainWindow(), "sameNameReplaceAction")->isChecked());
    if (copying)
        QTest::mouseClick(copyOption(s.mainWindow()), Qt::LeftButton);
    QVERIFY(s.fileIntoCats(capture.first()));
    QCOMPARE(s.said(), said);
    QCOMPARE(entries(s.cats), sortedNames(capture));
    for (const QString& name : capture)
        QCOMPARE(readAll(s.inCats(name)), s.card[name]);
    QCOMPARE(entries(s.trashFiles()), sortedNames(there));
    for (const QString& name : there)
        QCOMPARE(readAll(s.trashFiles() + u'/' + name), otherCamera(name));
}

void TestSameNames::askIsAnswered_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("forSession");
    for (const auto& [answer, name] :
         {std::pair{MessageAnswer::Replace, "Replace"}, std::pair{MessageAnswer::KeepBoth, "Keep Both"},
          std::pair{MessageAnswer::Skip, "Skip"}}) {
        QTest::addRow("%s", name) << int(answer) << false;
        QTest::addRow("%s for the rest of the session", name) << int(answer) << true;
    }
}

void TestSameNames::askIsAnswered() {
    QFETCH(int, answer);
    QFETCH(bool, forSession);
    const MessageAnswer given = MessageAnswer(answer);
    const QStringList names{"IMG_0069.JPG", "IMG_0070.JPG", "IMG_0071.JPG"};
    SameNames s(names, names);
    // Dates that tell the two files apart, as the question shows them.
    const QDateTime older(QDate(2021, 3, 4), QTime(5, 6, 7));
    const QDateTime newer(QDate(2024, 8, 9), QTime(10, 11, 12));
    for (const QString& name : names) {
        QFile there(s.inCats(name));
        QVERIFY(there.open(QIODevice::ReadWrite) && there.setFileTime(older, QFileDevice::FileModificationTime));
        QFile incoming(s.picture(name));
        QVERIFY(incoming.open(QIODevice::ReadWrite) && incoming.setFileTime(newer, QFileDevice::FileModificationTime));
    }
    s.choose("sameNameAskAction");

    // Two pictures under that choice: the second is asked again unless the first answer was for the session.
    if (forSession)
        s.messages.answerChecked(given);
    else
        s.messages.answer(given, 2);
    for (const QString& name : names.mid(0, 2)) {
        QVERIFY(s.fileIntoCats(name));
        const QString trashed = QStringLiteral("; the ") + name + QStringLiteral(" that was there is in the trash");
        const QString numbered = QString(name).replace(QStringLiteral(".JPG"), QStringLiteral(" (2).JPG"));
        switch (given) {
        case MessageAnswer::Replace:
            QCOMPARE(s.said(), name + QStringLiteral(" moved to Cats") + trashed);
            QCOMPARE(readAll(s.inCats(name)), s.card[name]);
            QCOMPARE(readAll(s.trashFiles() + u'/' + name), otherCamera(name));
            break;
        case MessageAnswer::KeepBoth:
            QCOMPARE(s.said(), name + QStringLiteral(" moved to Cats as ") + numbered + QStringLiteral("; the ") +
                                   name + QStringLiteral(" there was kept"));
            QCOMPARE(readAll(s.inCats(name)), otherCamera(name));
            QCOMPARE(readAll(s.inCats(numbered)), s.card[name]);
            break;
        default:
            // Nothing filed, and the picture stays where it is, selected.
            QCOMPARE(s.said(),
                     name + QStringLiteral(" was not moved to Cats: the ") + name + QStringLiteral(" there was kept."));
            QCOMPARE(readAll(s.inCats(name)), otherCamera(name));
            QCOMPARE(readAll(s.picture(name)), s.card[name]);
            QCOMPARE(s.files()->fileName(), name);
            QCOMPARE(entries(s.trashFiles()), QStringList());
            break;
        }
    }
    QCOMPARE(s.messages.shown().size(), forSession ? 1 : 2);
    QCOMPARE(s.messages.pending(), 0);
    const MessageRequest& asked = s.messages.shown().first();
    QCOMPARE(asked.buttons, MessageButtons::ReplaceKeepBothSkip);
    QCOMPARE(asked.checkText, QStringLiteral("Do this for the rest of this session"));
    QVERIFY2(asked.text.startsWith(QStringLiteral("Cats already holds another IMG_0069.JPG.")), qPrintable(asked.text));
    const qint64 size = s.card[names.first()].size();
    QVERIFY2(asked.text.contains(QStringLiteral("In Cats: ") + QString::number(otherCamera(names.first()).size()) +
                                 QStringLiteral(" bytes, modified 2021-03-04 05:06:07\nThis one: ")),
             qPrintable(asked.text));
    QVERIFY2(asked.text.contains(QString::number(size)) &&
                 asked.text.contains(QStringLiteral(", modified 2024-08-09 10:11:12")),
             qPrintable(asked.text));
    QVERIFY2(asked.text.contains(QStringLiteral("Keep Both moves this one in as IMG_0069 (2).JPG")),
             qPrintable(asked.text));

    // A choice in the menu ends the answer given for the session: the next picture is asked about again.
    if (forSession) {
        s.choose("sameNameAskAction");
        s.messages.answer(MessageAnswer::Skip);
        QVERIFY(s.fileIntoCats(names.last()));
        QCOMPARE(s.messages.shown().size(), 2);
        QCOMPARE(readAll(s.inCats(names.last())), otherCamera(names.last()));
    }
}

void TestSameNames::nameTakenOnTheWayIsNeverReplaced_data() {
    QTest::addColumn<QByteArray>("choice");
    QTest::addColumn<QStringList>("there");
    QTest::addColumn<QString>("appears");
    QTest::addColumn<QString>("filedAs");
    QTest::newRow("Keep Both, the number it chose")
        << QByteArray("sameNameKeepBothAction") << QStringList{"IMG_0069.JPG"} << "IMG_0069 (2).JPG"
        << "IMG_0069 (3).JPG";
    QTest::newRow("Keep Both, the picture's own name")
        << QByteArray("sameNameKeepBothAction") << QStringList{} << "IMG_0069.JPG"
        << "IMG_0069 (2).JPG";
    QTest::newRow("Keep Both, the RAW's own name")
        << QByteArray("sameNameKeepBothAction") << QStringList{} << "IMG_0069.CR2"
        << "IMG_0069 (2).JPG";
    // Asked about, and answered Skip (nothing filed) or Keep Both (filed by the picture the preview showed, which
    // the RAW's taken name sent back).
    QTest::newRow("Ask, answered Skip") << QByteArray("sameNameAskAction") << QStringList{} << "IMG_0069.JPG"
                                        << QString();
    QTest::newRow("Ask, the RAW's own name, answered Keep Both")
        << QByteArray("sameNameAskAction") << QStringList{} << "IMG_0069.CR2"
        << "IMG_0069 (2).JPG";
}

void TestSameNames::nameTakenOnTheWayIsNeverReplaced() {
    // Another program writes a file under the very name between the window's look and the filing.
    QFETCH(QByteArray, choice);
    QFETCH(QStringList, there);
    QFETCH(QString, appears);
    QFETCH(QString, filedAs);
    SameNames s({"IMG_0069.JPG", "IMG_0069.CR2"}, there);
    QVERIFY(QDir().mkpath(s.cats));
    const QString intruder = s.inCats(appears);
    auto once = std::make_shared<std::atomic<bool>>(false);
    setHistoryCheckpointForTest([intruder, once](HistoryCheckpoint point, int) {
        if (point == HistoryCheckpoint::BeforeFile && !once->exchange(true))
            writeFile(intruder, "written meanwhile");
    });
    s.choose(choice.constData());
    const bool asking = choice == "sameNameAskAction";
    if (asking)
        s.messages.answer(filedAs.isEmpty() ? MessageAnswer::Skip : MessageAnswer::KeepBoth);
    QVERIFY(s.fileIntoCats(QStringLiteral("IMG_0069.JPG")));
    setHistoryCheckpointForTest({});
    QVERIFY(once->load());
    QCOMPARE(readAll(intruder), QByteArray("written meanwhile"));
    QCOMPARE(entries(s.trashFiles()), QStringList());
    if (filedAs.isEmpty()) {
        QCOMPARE(s.messages.shown().size(), 1);
        QCOMPARE(entries(s.pictures()), (QStringList{"IMG_0069.CR2", "IMG_0069.JPG"}));
        QCOMPARE(entries(s.cats), sortedNames(there + QStringList{appears}));
        return;
    }
    QCOMPARE(s.messages.shown().size(), asking ? 1 : 0);
    QCOMPARE(readAll(s.inCats(filedAs)), s.card[QStringLiteral("IMG_0069.JPG")]);
    QCOMPARE(entries(s.pictures()), QStringList());
    // Undo takes back exactly what the filing did.
    QVERIFY(s.trigger("undoAction"));
    QCOMPARE(entries(s.pictures()), (QStringList{"IMG_0069.CR2", "IMG_0069.JPG"}));
    QCOMPARE(entries(s.cats), sortedNames(there + QStringList{appears}));
}

QTEST_MAIN(TestSameNames)
#include "tst_same_names.moc"

// Several pictures selected in the file list (Shift+click, Ctrl+click, Shift+Down, Ctrl+A) and filed by one key,
// one double-click on a target or one Delete: as one step of the history, each with its capture, all of them
// or none, through the real window on pictures made for each test.

#include "filing/sorting_fixture.h"
#include "main_window/filmstrip.h"
#include "main_window/sorting_view.h"

#include <QAction>
#include <QKeyEvent>

using namespace sorting;

namespace {

// The sidecar's extension is not in the pattern, so c.xmp can only reach the target as a companion
// of c.jpg.
const QString EveryPicture = QStringLiteral("*.jpg;*.cr2");

/// Six pictures a.jpg … f.jpg, c.jpg with its RAW and a sidecar (one entry, "+2"), and a target Cats.
struct SeveralSorting : Sorting {
    // Made by a default initializer, which runs after the Sorting base is built and before the
    // constructor body, so the body can hand the path to addTarget.
    QString cats = targetFolder(QStringLiteral("Cats"));
    const QStringList names{"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg"};

    // The target is set up and every file written before the folder is opened at the end, so the
    // list first reads a complete folder.
    SeveralSorting() {
        addTarget(QStringLiteral("Cats"), cats);
        QDir().mkpath(pictures());
        // A picture's place in names decides its colour, and the tests turn a name back into that
        // colour to check the preview. Reordering names is harmless, but looking a colour up by
        // list row would go wrong as soon as rows have been filed away.
        for (int n = 0; n < names.size(); ++n)
            writePicture(picture(names[n]), colourOf(n));
        writeFile(picture(QStringLiteral("c.CR2")), "the RAW of c");
        writeFile(picture(QStringLiteral("c.xmp")), "the sidecar of c");
        patternEdit(mainWindow())->setText(EveryPicture);
        files()->setPath(pictures());
    }

    // In viewport coordinates, so the clicks that use it go to files()->viewport() and not to the
    // list itself.
    QPoint centreOf(int row) const { return files()->visualRect(files()->model()->index(row, 0)).center(); }
    // Looked up in the current listing at each call, because rows shift when pictures are filed or
    // added; -1 when the name is not listed.
    int rowOf(const QString& name) const { return int(listed(files()).indexOf(name)); }

    /// "a.jpg" clicks it, "shift:d.jpg" and "ctrl:d.jpg" click it with that key held, "shift+down" and "ctrl+a"
    /// are keys pressed in the list.
    bool gesture(const QString& what) {
        if (what == QLatin1String("shift+down")) {
            QTest::keyClick(files(), Qt::Key_Down, Qt::ShiftModifier);
            return true;
        }
        if (what == QLatin1String("ctrl+a")) {
            QTest::keyClick(files(), Qt::Key_A, Qt::ControlModifier);
            return true;
        }
        Qt::KeyboardModifiers held;
        QString name = what;
        if (what.startsWith(QLatin1String("shift:")))
            held = Qt::ShiftModifier;
        else if (what.startsWith(QLatin1String("ctrl:")))
            held = Qt::ControlModifier;
        // Takes what follows the last colon: "shift:d.jpg" gives "d.jpg", and "a.jpg", having no
        // colon, comes back whole.
        name = what.section(u':', -1);
        const int row = rowOf(name);
        // A name that is not listed makes the caller's QVERIFY fail here, instead of a click
        // landing on a point that belongs to no row.
        if (row < 0)
            return false;
        QTest::mouseClick(files()->viewport(), Qt::LeftButton, held, centreOf(row));
        return true;
    }

    QStringList selectedNames() const {
        QStringList selected;
        // Names come in the order selectedRows() gives. The tests compare them with lists written
        // in list order, so that order is checked too.
        for (const int row : files()->selectedRows())
            selected << files()->fileName(row);
        return selected;
    }
};

// Works on its own copy. The order is by character code, so capitals come first: c.CR2, c.jpg,
// c.xmp. QCOMPARE on lists minds the order, so expected lists must end up in the same one as
// entries().
QStringList sorted(QStringList names) {
    names.sort();
    return names;
}

/// The files a picture's entry stands for.
QStringList withCapture(const QStringList& pictures) {
    // Turns entries of the file list into names on disk: {"b.jpg", "c.jpg", "d.jpg"} becomes
    // b.jpg, c.CR2, c.jpg, c.xmp, d.jpg, which is five files for three pictures.
    QStringList all;
    for (const QString& name : pictures) {
        all << name;
        if (name == QLatin1String("c.jpg"))
            all << QStringLiteral("c.CR2") << QStringLiteral("c.xmp");
    }
    return sorted(all);
}

// What should remain in a folder after filing. Names in gone that are not in every are simply
// ignored.
QStringList allBut(const QStringList& every, const QStringList& gone) {
    QStringList left;
    for (const QString& name : every)
        if (!gone.contains(name))
            left << name;
    return sorted(left);
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data, if there is one. Each test builds its own SeveralSorting, so no folder, window or
// history carries over from one test or row to the next.
class TestSeveralPictures : public QObject {
    Q_OBJECT
private slots:
    void selectedPicturesAreFiledAsOneStep_data();
    void selectedPicturesAreFiledAsOneStep();
    void doubleClickOnATargetFilesThemAll();
    void fileThatCannotBeMovedKeepsThemAll();
    void selectAllThenDeleteAsksOnce();
    void copyOfSeveralLeavesThemAndMovesOn();
    void filmstripSelectionIsFiledInTheFullScreenView();
    void selectionOutlivesOtherProgramsChanges();
    void dragWithoutAKeyKeepsOneSelected();
    void missingTargetFolderIsMadeForThemAll_data();
    void missingTargetFolderIsMadeForThemAll();
};

// "shown" is the current entry after the gestures, "next" the one selected after filing. In these
// rows next is the entry after the last selected one, wherever the shown one is, or the last entry
// left when nothing follows.
void TestSeveralPictures::selectedPicturesAreFiledAsOneStep_data() {
    QTest::addColumn<QStringList>("gestures");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("next");
    QTest::newRow("Shift+click a range with a capture in it")
        << QStringList{"b.jpg", "shift:d.jpg"} << QStringList{"b.jpg", "c.jpg", "d.jpg"} << "d.jpg"
        << "e.jpg";
    QTest::newRow("Ctrl+click here and there")
        << QStringList{"a.jpg", "ctrl:c.jpg", "ctrl:e.jpg"} << QStringList{"a.jpg", "c.jpg", "e.jpg"} << "e.jpg"
        << "f.jpg";
    // The second click on d.jpg deselects it, and a.jpg becomes the shown entry. Next is d.jpg,
    // which follows c.jpg, the last one selected, and not b.jpg, which follows the shown one.
    QTest::newRow("Ctrl+click takes the shown one out again")
        << QStringList{"a.jpg", "ctrl:c.jpg", "ctrl:d.jpg", "ctrl:d.jpg"} << QStringList{"a.jpg", "c.jpg"} << "a.jpg"
        << "d.jpg";
    // Only c.jpg and d.jpg are left and nothing follows f.jpg, so next is d.jpg. It also leaves a
    // capture in the list whose row changes.
    QTest::newRow("Ctrl+click two runs, the capture between them stays")
        << QStringList{"a.jpg", "ctrl:b.jpg", "ctrl:e.jpg", "ctrl:f.jpg"}
        << QStringList{"a.jpg", "b.jpg", "e.jpg", "f.jpg"} << "f.jpg"
        << "d.jpg";
    QTest::newRow("Shift+Down") << QStringList{"c.jpg", "shift+down", "shift+down"}
                                << QStringList{"c.jpg", "d.jpg", "e.jpg"} << "e.jpg"
                                << "f.jpg";
    QTest::newRow("up to the last: the entry before is shown")
        << QStringList{"d.jpg", "shift:f.jpg"} << QStringList{"d.jpg", "e.jpg", "f.jpg"} << "f.jpg"
        << "c.jpg";
}

void TestSeveralPictures::selectedPicturesAreFiledAsOneStep() {
    QFETCH(QStringList, gestures);
    QFETCH(QStringList, selected);
    QFETCH(QString, shown);
    QFETCH(QString, next);
    SeveralSorting s;
    // Taken before any gesture, as the state that Undo has to restore: eight files for six
    // entries.
    const QStringList before = entries(s.pictures());
    for (const QString& gesture : gestures)
        QVERIFY(s.gesture(gesture));
    QCOMPARE(s.selectedNames(), selected);
    // The preview shows the entry clicked last among those selected.
    QCOMPARE(s.files()->fileName(), shown);
    // Polled, since the preview may need a moment to catch up with the selection.
    QTRY_VERIFY(previewShows(preview(s.mainWindow()), colourOf(int(s.names.indexOf(shown)))));

    // The folders and texts are compared only once settle() has returned, here and after each
    // later key or action that files something.
    QTest::keyClick(s.files(), Qt::Key_1);
    QVERIFY(s.window.settle());
    QCOMPARE(entries(s.cats), withCapture(selected));
    QCOMPARE(entries(s.pictures()), allBut(before, withCapture(selected)));
    // The messages count entries, not files: b.jpg to d.jpg put five files in Cats, but the texts
    // say 3.
    const QString count = QString::number(selected.size());
    QCOMPARE(s.mainWindow()->lastAction(), count + QStringLiteral(" pictures moved to Cats"));
    QCOMPARE(s.mainWindow()->statusText(), QStringLiteral("Files Moved/Copied ") + count);
    QCOMPARE(s.selectedNames(), QStringList{next});
    QTRY_VERIFY(previewShows(preview(s.mainWindow()), colourOf(int(s.names.indexOf(next)))));
    // The entries left are listed in their order, each with its own capture's files.
    QStringList left = s.names;
    for (const QString& name : selected)
        left.removeAll(name);
    QCOMPARE(listed(s.files()), left);
    // Companions have to move with their picture when rows close up. With a, b, e and f filed,
    // c.jpg goes from row 2 to row 0 and must still have both files, while d.jpg in row 1 has
    // none.
    const QStringList capture{QStringLiteral("c.CR2"), QStringLiteral("c.xmp")};
    for (int row = 0; row < left.size(); ++row)
        QCOMPARE(s.files()->companions(row), left[row] == QLatin1String("c.jpg") ? capture : QStringList());

    // One step: one Undo brings every file back, and one Redo files them all again.
    QAction* undo = widget<QAction>(s.mainWindow(), "undoAction");
    QAction* redo = widget<QAction>(s.mainWindow(), "redoAction");
    QCOMPARE(undo->text(), QStringLiteral("Undo Move of ") + count + QStringLiteral(" pictures to Cats"));
    undo->trigger();
    QVERIFY(s.window.settle());
    QCOMPARE(entries(s.cats), QStringList());
    QCOMPARE(entries(s.pictures()), before);
    // Shows that it was a single step: had each picture been a step of its own, more would be left
    // to undo.
    QCOMPARE(undo->isEnabled(), false);
    QCOMPARE(redo->text(), QStringLiteral("Redo Move of ") + count + QStringLiteral(" pictures to Cats"));
    redo->trigger();
    QVERIFY(s.window.settle());
    QCOMPARE(entries(s.cats), withCapture(selected));
    QCOMPARE(entries(s.pictures()), allBut(before, withCapture(selected)));
}

void TestSeveralPictures::doubleClickOnATargetFilesThemAll() {
    // The target list takes the click: the file list keeps its selection for it.
    SeveralSorting s;
    // Clicked from the bottom up, so the shown entry is b.jpg while the last selected row is
    // e.jpg. The selection afterwards is f.jpg, the entry after e.jpg.
    QVERIFY(s.gesture(QStringLiteral("e.jpg")));
    QVERIFY(s.gesture(QStringLiteral("ctrl:b.jpg")));
    s.doubleClickTarget(0);
    QVERIFY(s.window.settle());
    QCOMPARE(entries(s.cats), (QStringList{"b.jpg", "e.jpg"}));
    QCOMPARE(s.mainWindow()->lastAction(), QStringLiteral("2 pictures moved to Cats"));
    QCOMPARE(s.selectedNames(), QStringList{QStringLiteral("f.jpg")});
}

void TestSeveralPictures::fileThatCannotBeMovedKeepsThemAll() {
    // A folder where d.jpg would go: nothing, root included, puts a file there. b.jpg and c.jpg with its capture
    // have moved by then, and come back.
    SeveralSorting s;
    QVERIFY(QDir().mkpath(s.cats + QStringLiteral("/d.jpg")));
    const QStringList before = entries(s.pictures());
    // Kept to compare the content too, as a name back in its folder does not prove that the right
    // bytes are behind it.
    const QByteArray raw = readAll(s.picture(QStringLiteral("c.CR2")));
    QVERIFY(s.gesture(QStringLiteral("b.jpg")));
    QVERIFY(s.gesture(QStringLiteral("shift:e.jpg")));
    // The answer is given before the key is pressed, so it is ready when the message comes up
    // during filing.
    s.messages.answer(MessageAnswer::Ok);
    QTest::keyClick(s.files(), Qt::Key_1);
    QVERIFY(s.window.settle());
    QCOMPARE(entries(s.pictures()), before);
    QCOMPARE(readAll(s.picture(QStringLiteral("c.CR2"))), raw);
    // Only the folder that was in the way is left, so b.jpg and c.jpg's three files are no longer
    // in the target.
    QCOMPARE(entries(s.cats), QStringList{QStringLiteral("d.jpg")});
    QCOMPARE(s.messages.shown().size(), 1);
    const QString text = s.messages.texts().first();
    // Only the start and the end of the text are compared. The reason in brackets between them is
    // left open.
    QVERIFY2(text.startsWith(QStringLiteral("4 pictures were not moved to Cats: d.jpg could not be moved (")),
             qPrintable(text));
    QVERIFY2(
        text.endsWith(QStringLiteral("). The files already filed were taken back; all of them are where they were.")),
        qPrintable(text));
    QCOMPARE(s.mainWindow()->statusText(), QStringLiteral("Files Moved/Copied 0"));
    // Nothing happened: the selection stays for another try, and the history has no step.
    QCOMPARE(s.selectedNames(), (QStringList{"b.jpg", "c.jpg", "d.jpg", "e.jpg"}));
    QCOMPARE(widget<QAction>(s.mainWindow(), "undoAction")->isEnabled(), false);
}

void TestSeveralPictures::selectAllThenDeleteAsksOnce() {
    SeveralSorting s;
    const QStringList before = entries(s.pictures());
    QVERIFY(s.gesture(QStringLiteral("b.jpg")));
    QVERIFY(s.gesture(QStringLiteral("ctrl+a")));
    QCOMPARE(s.selectedNames(), listed(s.files()));
    const QString question =
        QStringLiteral("Move the 6 pictures selected, with the files that go along with them, to the trash?");
    // No: nothing goes.
    s.messages.answer(MessageAnswer::No);
    deleteFileAction(s.mainWindow())->trigger();
    QVERIFY(s.window.settle());
    // Six pictures are named although eight files are at stake; the companions are covered by the
    // wording of the question.
    QCOMPARE(s.messages.texts(), QStringList{question});
    QCOMPARE(entries(s.pictures()), before);
    QCOMPARE(s.messages.shown().first().buttons, MessageButtons::YesNo);
    // Yes: every file, once asked.
    s.messages.answer(MessageAnswer::Yes);
    deleteFileAction(s.mainWindow())->trigger();
    QVERIFY(s.window.settle());
    QCOMPARE(s.messages.texts(), (QStringList{question, question}));
    QCOMPARE(entries(s.pictures()), QStringList());
    // The trash is compared with the full folder listing, so the RAW and the sidecar must have
    // gone along with c.jpg.
    QCOMPARE(entries(s.trashFiles()), before);
    QCOMPARE(s.mainWindow()->lastAction(), QStringLiteral("6 pictures moved to the trash"));
    QCOMPARE(s.files()->count(), 0);
    // And all of them come back from the trash with one Undo.
    QAction* undo = widget<QAction>(s.mainWindow(), "undoAction");
    QCOMPARE(undo->text(), QStringLiteral("Undo Delete of 6 pictures"));
    undo->trigger();
    QVERIFY(s.window.settle());
    QCOMPARE(entries(s.pictures()), before);
    QCOMPARE(entries(s.trashFiles()), QStringList());
    // Still the two questions from before: Undo asks nothing.
    QCOMPARE(s.messages.shown().size(), 2);
}

void TestSeveralPictures::copyOfSeveralLeavesThemAndMovesOn() {
    SeveralSorting s;
    // Switched before the key is pressed, so the same key now copies.
    copyOption(s.mainWindow())->click();
    const QStringList before = entries(s.pictures());
    QVERIFY(s.gesture(QStringLiteral("a.jpg")));
    QVERIFY(s.gesture(QStringLiteral("shift:c.jpg")));
    QTest::keyClick(s.files(), Qt::Key_1);
    QVERIFY(s.window.settle());
    QCOMPARE(entries(s.cats), withCapture({"a.jpg", "b.jpg", "c.jpg"}));
    QCOMPARE(entries(s.pictures()), before);
    QCOMPARE(readAll(s.cats + QStringLiteral("/c.xmp")), QByteArray("the sidecar of c"));
    QCOMPARE(s.mainWindow()->lastAction(), QStringLiteral("3 pictures copied to Cats"));
    // The copied pictures stay listed, yet the selection moves on to the entry after the last of
    // them, as it does after a move.
    QCOMPARE(s.selectedNames(), QStringList{QStringLiteral("d.jpg")});
}

void TestSeveralPictures::filmstripSelectionIsFiledInTheFullScreenView() {
    SeveralSorting s;
    QVERIFY(s.gesture(QStringLiteral("b.jpg")));
    widget<QAction>(s.mainWindow(), "filmstripAction")->trigger();
    widget<QAction>(s.mainWindow(), "sortFullScreenAction")->trigger();
    auto* strip = widget<Filmstrip>(s.mainWindow(), "filmstrip");
    // The strip has to be visible and have a current slot before its slots can be clicked.
    QTRY_VERIFY(strip->isVisible() && strip->currentSlot() >= 0);
    // shownRows() holds file list rows by slot, so the position of a row in it is the slot; -1
    // while the strip does not show that row.
    const auto slotOf = [&](const QString& name) { return int(strip->shownRows().indexOf(s.rowOf(name))); };
    // Ctrl+click adds d.jpg, Shift+click from there adds e.jpg and f.jpg, Ctrl+click takes e.jpg out again.
    const auto click = [&](const QString& name, Qt::KeyboardModifiers held) {
        // Waits for the slot, then asks for its rectangle afresh, as the strip's contents may have
        // changed since the last click.
        QTRY_VERIFY(slotOf(name) >= 0);
        QTest::mouseClick(strip, Qt::LeftButton, held, strip->slotRect(slotOf(name)).center());
    };
    click(QStringLiteral("d.jpg"), Qt::ControlModifier);
    QCOMPARE(s.files()->fileName(), QStringLiteral("d.jpg"));
    click(QStringLiteral("f.jpg"), Qt::ShiftModifier);
    // The range runs from d.jpg, the last one clicked, to f.jpg, and b.jpg outside it stays
    // selected.
    QCOMPARE(s.selectedNames(), (QStringList{"b.jpg", "d.jpg", "e.jpg", "f.jpg"}));
    click(QStringLiteral("e.jpg"), Qt::ControlModifier);
    QCOMPARE(s.selectedNames(), (QStringList{"b.jpg", "d.jpg", "f.jpg"}));
    // The key goes to the full screen view this time, while the selection it files is still the
    // file list's.
    QTest::keyClick(widget<SortingView>(s.mainWindow(), "sortingView"), Qt::Key_1);
    QVERIFY(s.window.settle());
    QCOMPARE(entries(s.cats), (QStringList{"b.jpg", "d.jpg", "f.jpg"}));
    QCOMPARE(s.mainWindow()->lastAction(), QStringLiteral("3 pictures moved to Cats"));
    // Nothing followed f.jpg: the last entry left is shown.
    QCOMPARE(s.selectedNames(), QStringList{QStringLiteral("e.jpg")});
    // Compares rows, not slots: with a, c and e left, e.jpg is now in row 2, and the strip's
    // current slot must stand for that row.
    QTRY_COMPARE(strip->shownRows().value(strip->currentSlot()), s.rowOf(QStringLiteral("e.jpg")));
}

void TestSeveralPictures::selectionOutlivesOtherProgramsChanges() {
    SeveralSorting s;
    QVERIFY(s.gesture(QStringLiteral("b.jpg")));
    QVERIFY(s.gesture(QStringLiteral("shift:e.jpg")));
    // Another program adds a picture before them: the list is read again, and the same pictures stay selected.
    QVERIFY(writePicture(s.picture(QStringLiteral("a0.jpg")), Qt::black));
    // The new picture pushes the selected ones from rows 1–4 to rows 2–5, so a selection
    // remembered by row number would now be off by one.
    widget<QAction>(s.mainWindow(), "refreshAction")->trigger();
    // Makes sure the list really was read again; on the old listing the two checks below would
    // pass without proving anything.
    QVERIFY(listed(s.files()).contains(QStringLiteral("a0.jpg")));
    QCOMPARE(s.selectedNames(), (QStringList{"b.jpg", "c.jpg", "d.jpg", "e.jpg"}));
    QCOMPARE(s.files()->fileName(), QStringLiteral("e.jpg"));
    // And takes one of them away before the key: the rest go, the one gone is not missed.
    QVERIFY(QFile::remove(s.picture(QStringLiteral("d.jpg"))));
    // The test does not refresh the list after removing d.jpg. Three pictures are counted as
    // moved, and no message comes up.
    QTest::keyClick(s.files(), Qt::Key_1);
    QVERIFY(s.window.settle());
    QCOMPARE(s.messages.shown().size(), 0);
    QCOMPARE(entries(s.cats), withCapture({"b.jpg", "c.jpg", "e.jpg"}));
    QCOMPARE(s.mainWindow()->lastAction(), QStringLiteral("3 pictures moved to Cats"));
}

void TestSeveralPictures::dragWithoutAKeyKeepsOneSelected() {
    SeveralSorting s;
    QVERIFY(s.gesture(QStringLiteral("b.jpg")));
    QTest::mousePress(s.files()->viewport(), Qt::LeftButton, {}, s.centreOf(s.rowOf(QStringLiteral("b.jpg"))));
    const QPointF over(s.centreOf(s.rowOf(QStringLiteral("d.jpg"))));
    // Built by hand so that the left button is among the buttons held during the move, which makes
    // it a drag. The button argument is NoButton, because a move is not caused by a button.
    QMouseEvent move(QEvent::MouseMove, over, s.files()->viewport()->mapToGlobal(over), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(s.files()->viewport(), &move);
    QTest::mouseRelease(s.files()->viewport(), Qt::LeftButton, {}, s.centreOf(s.rowOf(QStringLiteral("d.jpg"))));
    // The selection follows the pointer to d.jpg alone; b.jpg does not stay selected, nor does a
    // range from b.jpg to d.jpg form.
    QCOMPARE(s.selectedNames(), QStringList{QStringLiteral("d.jpg")});
}

void TestSeveralPictures::missingTargetFolderIsMadeForThemAll_data() {
    QTest::addColumn<bool>("makeable");
    QTest::newRow("made") << true;
    QTest::newRow("cannot be made") << false;
}

void TestSeveralPictures::missingTargetFolderIsMadeForThemAll() {
    QFETCH(bool, makeable);
    SeveralSorting s;
    // Removed after the target was added, so the window knows a target whose folder no longer
    // exists.
    QVERIFY(QDir(s.cats).removeRecursively());
    // A file where the folder's parent would be: nobody, root included, makes a folder below it.
    if (!makeable)
        QVERIFY(QDir(s.dir.filePath(QStringLiteral("targets"))).removeRecursively() &&
                writeFile(s.dir.filePath(QStringLiteral("targets")), "a file"));
    const QStringList before = entries(s.pictures());
    QVERIFY(s.gesture(QStringLiteral("a.jpg")));
    QVERIFY(s.gesture(QStringLiteral("ctrl:c.jpg")));
    // One answer for each message expected, in the order they come: first the question about the
    // folder, then, if it cannot be made, the report of the failure.
    s.messages.answer(MessageAnswer::CreateFolder);
    if (!makeable)
        s.messages.answer(MessageAnswer::Ok);
    QTest::keyClick(s.files(), Qt::Key_1);
    QVERIFY(s.window.settle());
    QVERIFY2(s.messages.texts().first().endsWith(QStringLiteral("\nCreate it and move 2 pictures there?")),
             qPrintable(s.messages.texts().first()));
    if (makeable) {
        QCOMPARE(s.messages.shown().size(), 1);
        QCOMPARE(entries(s.cats), withCapture({"a.jpg", "c.jpg"}));
        QCOMPARE(s.mainWindow()->lastAction(), QStringLiteral("2 pictures moved to Cats"));
    } else {
        // The question and the failure report. The failure is reported once for both pictures, and
        // the folder they came from is unchanged.
        QCOMPARE(s.messages.shown().size(), 2);
        QVERIFY2(s.messages.texts().last().endsWith(QStringLiteral(". 2 pictures were not moved.")),
                 qPrintable(s.messages.texts().last()));
        QCOMPARE(entries(s.pictures()), before);
    }
}

// Supplies main(). The moc output is included below because the Q_OBJECT class is defined in a
// .cpp file and not in a header.
QTEST_MAIN(TestSeveralPictures)
#include "tst_several_pictures.moc"

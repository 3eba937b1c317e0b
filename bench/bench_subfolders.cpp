/*
 * Times how long the real window takes to list a tree of 200 folders with 100 pictures each, and
 * how far its event loop falls behind meanwhile. The card is built under the benchmark's root,
 * then one window opens on a small neighbouring folder and is sent to the card anew for each run.
 * Both scenarios share that run, which returns either the elapsed time or the worst stall. The
 * window's listing is compared with listTreeBaseline() before any figure is recorded, and a setup
 * step that fails marks the wanted scenarios as unavailable.
 */
#include "bench_subfolders.h"

#include "bench_baselines.h"
#include "bench_window.h"

#include "main_window/file_list.h"
#include "main_window/main_window.h"
#include "support/widgets.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {
const Scenario listSubfolders = scenarioNamed("list_subfolders_20k");
const Scenario listSubfoldersStall = scenarioNamed("list_subfolders_20k_stall");
constexpr int CardFolders = 200;
constexpr int PicturesPerFolder = 100;

// A card as a camera writes it: DCIM/100CANON … DCIM/299CANON, 100 empty JPEGs each, numbered on across them.
bool makeCard(const QString& card, QString& error) {
    for (int f = 0; f < CardFolders; ++f) {
        // f = 0 gives 100CANON and f = 199 gives 299CANON, so each name keeps three digits.
        const QString folder = card + QStringLiteral("/DCIM/%1CANON").arg(100 + f);
        if (!QDir().mkpath(folder)) {
            error = QStringLiteral("cannot create ") + folder;
            return false;
        }
        const QByteArray base = QFile::encodeName(folder) + "/IMG_";
        for (int i = 0; i < PicturesPerFolder; ++i) {
            // Folder 1, picture 0 is 1 * 100 + 0 + 1 = 101, hence IMG_0101.JPG. The padding only
            // widens: the last, 199 * 100 + 99 + 1, stays IMG_20000.JPG.
            const QByteArray path =
                base + QByteArray::number(f * PicturesPerFolder + i + 1).rightJustified(4, '0') + ".JPG";
            // O_EXCL makes a file that already exists a failure, so the card has to be new for
            // this call.
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd < 0) {
                error = QStringLiteral("cannot create a file in ") + folder;
                return false;
            }
            ::close(fd);
        }
    }
    return true;
}
} // namespace

void runSubfolderScenarios(const SortingBenchContext& context) {
    if (!context.wanted(listSubfolders) && !context.wanted(listSubfoldersStall))
        return;
    // One failed step stops both scenarios, but a scenario that was not asked for gets no record.
    const auto unavailableBoth = [&](const QString& why) {
        for (const Scenario* s : {&listSubfolders, &listSubfoldersStall})
            if (context.wanted(*s))
                context.record(unavailable(*s, why));
    };
    const QString card = QDir(context.root).filePath(QStringLiteral("card"));
    const QString elsewhere = QDir(context.root).filePath(QStringLiteral("card-elsewhere"));
    QString error;
    // The window starts on another folder, which must list something, and each run opens the card from there.
    QFile other(QDir(elsewhere).filePath(QStringLiteral("IMG_0001.JPG")));
    // The order matters for the message: only makeCard() fills `error`, so an empty one means that
    // `elsewhere` or its one file could not be made.
    if (!QDir().mkpath(elsewhere) || !other.open(QIODevice::WriteOnly) || !makeCard(card, error))
        return unavailableBoth(error.isEmpty() ? QStringLiteral("cannot create ") + elsewhere : error);
    WindowUnderTest window(context.program, elsewhere);
    if (!window.ready())
        return unavailableBoth(window.error());
    MainWindow& mainWindow = window.mainWindow();
    FileList* list = fileList(&mainWindow);
    auto* action = mainWindow.findChild<QAction*>(QStringLiteral("subfoldersAction"));
    if (!action)
        return unavailableBoth(QStringLiteral("the window has no View › Include Subfolders"));
    action->setChecked(true);
    // The list's own pattern is used, so that both sides filter the names alike.
    const QStringList expected = listTreeBaseline(card, list->pattern());
    if (expected.size() != CardFolders * PicturesPerFolder)
        return unavailableBoth(QStringLiteral("readdir lists %1 pictures on the card").arg(expected.size()));

    // A scroll area's contents are painted on its viewport, so the probe watches that and not the
    // list.
    PaintProbe probe(list->viewport());
    // From the folder's opening until every picture is listed and the list has painted; `stall` gives the
    // longest the window's thread did not answer meanwhile instead.
    const auto fill = [&](bool stall) -> Run {
        // `stall` is copied because the returned run outlives this call; the references are to the
        // function's locals, which outlast every run.
        return [&, stall](QString& why) -> std::optional<double> {
            // Leaving the card first makes the later setPath(card) a real change of folder, and
            // settling keeps this work out of the time.
            list->setPath(elsewhere);
            settle(mainWindow);
            const int paints = probe.paints();
            StallClock clock;
            list->setPath(card);
            const bool read = clock.runUntil([&] { return !list->readingSubfolders(); }, 60000);
            // The paint count may already have risen during the reading, so a new paint is asked
            // for, and finishPainting() turns the event loop before it first checks.
            list->viewport()->update();
            const bool shown = finishPainting(list->viewport(), [&] { return probe.paints() > paints; });
            const double ms = clock.elapsedMs();
            if (!read)
                why = QStringLiteral("the card was not read within a minute");
            else if (!shown)
                why = QStringLiteral("the file list was not repainted");
            else if (list->count() != expected.size())
                why = QStringLiteral("the file list shows %1 entries where readdir finds %2")
                          .arg(list->count())
                          .arg(expected.size());
            // `why` doubles as the failure flag, so it has to come in empty.
            if (!why.isEmpty())
                return std::nullopt;
            return stall ? clock.worstMs() : ms;
        };
    };
    // Reads the tree again each time; a listing of another length gives no time.
    const Run baseline = [&](QString& why) -> std::optional<double> {
        const Stopwatch clock;
        const QStringList names = listTreeBaseline(card, list->pattern());
        const double ms = clock.ms();
        if (names.size() != expected.size()) {
            why = QStringLiteral("readdir found %1 pictures").arg(names.size());
            return std::nullopt;
        }
        return ms;
    };
    // Once, outside the pairs: the window lists what readdir lists, in the same order.
    {
        QString why;
        if (!fill(false)(why))
            return unavailableBoth(why);
        // The run above has already found the two counts equal, so expected[row] stays in range.
        for (int row = 0; row < list->count(); ++row)
            if (list->fileName(row) != expected[row])
                return unavailableBoth(QStringLiteral("entry %1 is %2 where readdir gives %3")
                                           .arg(row)
                                           .arg(list->fileName(row), expected[row]));
    }
    if (context.wanted(listSubfolders))
        context.record(context.pairs(listSubfolders, fill(false), baseline));
    // A constant takes the baseline's place, so the worst stall is set against 50 ms instead of
    // another program's time.
    const Run limit = [](QString&) -> std::optional<double> { return 50.0; };
    if (context.wanted(listSubfoldersStall))
        context.record(context.pairs(listSubfoldersStall, fill(true), limit));
}

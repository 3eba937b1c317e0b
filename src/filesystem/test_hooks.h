#pragma once

// Every seam through which the tests and the benchmark reach into the running program, in one place. Each is
// one for the whole process and does nothing unless set. All may be set and read from any thread: the flags
// and numbers are atomics, and a callback is kept behind a mutex and called with a copy taken under it, never
// with the mutex held, so a callback may itself set a hook (also its own) or block while another thread sets
// one. A callback set to empty is not called any more by calls that start after that; one already running
// finishes, so a test clears a hook only once what it captured can still be used or nothing can call it.
//
// The program's code only reads these. Kept elsewhere: the message boxes' responder (setMessageResponder in
// platform/message_box.h), which answers the modal questions; the variables the benchmark starts the real
// program with (app/main.cpp); the decoder helper's own (setDecoderHelperHookForTests(), making a helper crash,
// hang, run out of memory in each of its ways or try to open a file, and setDecoderHelperTimeLimitForTests(), in
// pictures/decoder_helper.h), which a
// helper process takes with each request, so they are its protocol's rather than this process's.
//
// The file system is the lowest library, so every other one can include this.

#include <QString>
#include <QtGlobal>
#include <functional>

// ---- Copying and moving a file (filesystem/file_ops)

/// Called by a move that copied its file, after the copy is in place and before the source is checked and
/// deleted, so a test can change or replace the source at that moment, or a crash test end the process there.
void setMoveCheckpointForTest(std::function<void()> checkpoint);
void callMoveCheckpoint();

/// Called once a copy has written its first block, while the rest is still to be read, so a test can change
/// the source in the middle of a copy, or hold the copy there.
void setCopyCheckpointForTest(std::function<void()> checkpoint);
void callCopyCheckpoint();

/// Where in replacing a destination (and in trashing a file) the replace checkpoint is called.
enum class ReplaceCheckpoint {
    /// A .trashinfo has its name in the trash; its file is not yet linked or renamed there.
    InfoClaimed,
    /// The old destination is in the trash (linked there, so still in place as well, or renamed there); the
    /// new file has not taken its name.
    OldInTrash,
    /// The complete copy has its hidden name beside the destination, and has not taken the destination's.
    CopyNamed,
};

/// Called at each ReplaceCheckpoint, so a crash test can end the process there.
void setReplaceCheckpointForTest(std::function<void(ReplaceCheckpoint)> checkpoint);
void callReplaceCheckpoint(ReplaceCheckpoint point);

/// Slowed writes: a copy sleeps this many microseconds after each block it writes (a block is 256 KB), so a
/// benchmark or a test sees a copy at a slow card's or network disk's pace. 0 (the default) sleeps not at all.
void setWriteDelayForTest(qint64 microseconds);
qint64 writeDelayForTest();

// ---- Temporary files and leftovers (filesystem/pending_file)

/// removeStaleLeftovers() (and the trash's check for a .trashinfo left without its file) takes the time to be
/// this many seconds later than the clock says, so a test can age a file it just made (0 restores the clock).
void setClockAheadForTest(qint64 seconds);
qint64 clockAheadForTest();

/// With false, PendingFile makes named files only, as on a file system without O_TMPFILE. True by default.
void setUnnamedFilesForTest(bool allowed);
bool unnamedFilesAllowed();

// ---- The history of steps (history/filing_history)

/// Where in a step the history checkpoint is called.
enum class HistoryCheckpoint {
    /// Just before a file's operation starts: the step's record is on the disk, and the journal's lock free.
    BeforeFile,
    /// Before a destination the step replaced is taken back from the trash.
    Restoring,
};

/// Called with the index of a step's file at each HistoryCheckpoint; a crash test ends the process there, and
/// a test of two instances holds one there.
void setHistoryCheckpointForTest(std::function<void(HistoryCheckpoint, int fileIndex)> checkpoint);
void callHistoryCheckpoint(HistoryCheckpoint point, int fileIndex);

// ---- The window's filing requests (filing/filing_commands)

/// How long the window waits for a request before it shows that it is busy and goes on (a frame, 16 ms,
/// unless set; -1 sets it back). A test that checks the files right after a key press waits longer, so a
/// loaded machine cannot turn its check into a race; one that holds a request inside a copy sets it back.
void setFilingWaitForTest(int milliseconds);
/// The wait set, or -1 when none is.
int filingWaitForTest();

// ---- The decode-ahead (filing/preview_cache)

/// Called on the decode-ahead's thread right after each of its decodes, before the file is looked at again,
/// so a test can change the file at the worst moment, or hold the thread there.
void setAfterBackgroundDecodeForTest(std::function<void(const QString& path)> hook);
void callAfterBackgroundDecode(const QString& path);

// ---- Message boxes (platform/message_box)

/// Whether a message box that no responder answers ends the process with its text, rather than waiting for a
/// click that never comes. True when the process started with PICTOSORT_TEST set (as every test does, and so
/// every program a test starts), the only environment variable meant for tests that the program reads; a
/// test of the real box sets it false.
void setUnscriptedMessagesAbortForTest(bool abort);
bool unscriptedMessagesAbort();

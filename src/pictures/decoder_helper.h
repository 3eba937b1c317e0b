#pragma once

// Decoding in helper processes. A picture's decoders (Qt's plugins, libheif with its codecs, libjxl, LibRaw) read
// whatever a file holds, and a hostile or damaged one can make them crash, take gigabytes or run for a minute;
// inside the program that would end it. So every decode for the preview runs in a helper: the program's own
// small executable (pictosort-decoder, installed beside the decoder module), started once and kept warm. The
// program opens the file itself and hands the helper the descriptor; the helper gives up opening files, making
// sockets and starting programs (a seccomp filter) before it reads a byte, runs under a memory limit, and gives
// the pixels back in shared memory (a memfd the program maps). A helper that crashes, runs out of memory (a
// std::bad_alloc, a null from malloc(), the kernel's OOM kill) or runs past the time limit is replaced, and the
// picture is said to need more memory than a picture may take, to have taken too long, or its decoder to have
// failed.

#include "filesystem/file_identity.h"
#include "pictures/picture_decoders.h"
#include "pictures/picture_loader.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

/// What a helper is asked to do besides decoding: the test hook of the helper (setDecoderHelperHookForTests()).
enum class DecoderHelperHook {
    None,
    /// The helper crashes (SIGSEGV) once it has the request, as a decoder would on a hostile file.
    Crash,
    /// The helper never answers, as a decoder caught in a loop.
    Hang,
    /// The helper tries to open a file before it decodes, and crashes if it could: it decodes only when its
    /// filter holds.
    TryToOpen,
    /// The helper asks whether it could signal the program (kill() of signal 0), and crashes if it could: it
    /// decodes only when its filter holds.
    TryToSignalTheProgram,
    /// The helper asks for more memory than its limit lets it have through `new`, as a C++ decoder does with a
    /// size from a hostile header (a std::bad_alloc).
    TakeTooMuchMemory,
    /// The helper's malloc() fails at its limit and the decoder goes on with the null pointer and crashes, as C
    /// code that does not check does.
    CrashWithoutMemory,
    /// The helper is killed with SIGKILL, as the kernel ends the process that took the machine's last memory.
    KilledForMemory,
    /// The helper decodes, then says its picture's rows are 4 bytes long, as a decoder that took the helper over
    /// could, to make the program read beyond the pixels.
    LieAboutRows,
    /// The helper decodes, hands the pixels over in a memfd it did not seal, and empties it at once, as a
    /// decoder that took the helper over could, to make the program's reads of the pixels fault.
    UnsealedPixels,
};

/// The helper's side: answers the requests that come on `socket` until the program closes it. Called by the
/// helper executable's main(); returns its exit code.
int runDecoderHelper(int socket);

/// What a helper does with one picture: loadPictureFrom(fd, path, target, fit, region), with a decoder that ran
/// out of memory (a std::bad_alloc, or a failure after an allocation failed) said as PictureProblem::TooLarge.
/// The fuzzing of the decoders calls it as the helper does.
PictureLoad decodeAsHelper(int fd, const QString& path, QSize target, PictureFit fit,
                           const PictureRegion& region = PictureRegion());

/// What a helper does with a date request: the EXIF date taken of the file open as `fd` (which stays open), read
/// with Exiv2 from its first ExifDateHeadBytes, or for TIFF, HEIF and RAW files, when those hold none, from the
/// whole file (at most ExifDateMappedBytes of it, mapped). The fuzzing calls it as the helper does.
std::optional<ExifDateText> readExifDateAsHelper(int fd);

/// How much of a file's start a date is looked for in first: all of a JPEG's EXIF block.
inline constexpr int ExifDateHeadBytes = 64 * 1024;
/// How much of a TIFF, HEIF or RAW file is mapped to find a date beyond its start.
inline constexpr qint64 ExifDateMappedBytes = qint64(1) << 30;
/// How long a helper may take to read the dates of one request before it is stopped and replaced, in
/// milliseconds.
inline constexpr int ExifDateTimeLimitMs = 2000;
/// The most files one request for dates carries: one round trip to a helper for many small reads.
inline constexpr int ExifDateBatch = 64;

/// Notes that an allocation of the helper failed (its malloc() returned null): a decode that fails or crashes
/// after it ran out of memory. Called by the helper executable's allocator; safe in a signal handler.
void noteFailedAllocation();

/// Who waits for a decode: the picture the user is to see now, or one decoded ahead. A decode ahead never takes
/// the last idle helper of the pool, so the picture shown next finds one at once however many are decoded ahead.
/// Background work (the dates of the file list's order) goes to helpers of its own (backgroundHelperCount()),
/// which no decode waits for.
enum class DecodePriority { Shown, Ahead, Background };

/// loadPicture(path, target, fit) through a helper process: the file opened here, decoded in a helper of the
/// pool (of `decoderHelperCount()` helpers, started on the first call). Waits for the helper (at most the time
/// limit); may be called from any thread, and several threads decode in parallel, one helper each. Falls back to
/// loadPicture() in this process when no helper can be started (the executable is not installed).
///
/// With `shown`, the picture must be that file in exactly that state (the one the preview showed, whose
/// identity filing checks): a name that was a file is opened without following a link put in its place, and a
/// descriptor whose fstat() is not `shown` is never handed to a helper; the load then fails as Unreadable with
/// EAGAIN's words, and the caller takes the file's identity again. `priority` says who waits for it. With a
/// `region` (and an empty target), only that part is handed back (see loadPictureFrom()).
PictureLoad loadPictureInHelper(const QString& path, QSize target, PictureFit fit = PictureFit::Stretch,
                                const std::optional<FileIdentity>& shown = std::nullopt,
                                DecodePriority priority = DecodePriority::Shown,
                                const PictureRegion& region = PictureRegion());

/// The EXIF date taken of the file at `path`, read in a helper of the pool (never in this process): nothing when
/// the file cannot be opened, holds no date, or the helper crashed on it or took longer than ExifDateTimeLimitMs
/// (it is replaced). May be called from any thread; several threads read in parallel, one helper each. Work of
/// DecodePriority::Background goes to the background helpers, the rest to the decoding pool.
std::optional<ExifDateText> readExifDateInHelper(const QString& path,
                                                 DecodePriority priority = DecodePriority::Background);
/// readExifDateInHelper() of the first ExifDateBatch of `paths` (the rest get none) in one request to one helper.
/// When the helper fails on the request, each file is asked for on its own, so a file that crashes or hangs a
/// helper costs only that file its date.
std::vector<std::optional<ExifDateText>> readExifDatesInHelper(const QStringList& paths,
                                                               DecodePriority priority = DecodePriority::Background);

/// Starts the pool's helpers now, off the calling thread, when they are not started yet: a helper takes tens of
/// milliseconds to load its decoders, which the picture shown at start-up need not wait for.
void startDecoderHelpers();

/// Test hook: from now on every helper does `hook` with each request (None again for ordinary decoding). The
/// tests make a decoder crash or hang through it; nothing else sets it.
void setDecoderHelperHookForTests(DecoderHelperHook hook);

/// How long a helper may take for one picture before it is stopped and replaced, in milliseconds: 10 s.
inline constexpr int DecoderHelperTimeLimitMs = 10000;

/// The time limit used from now on, for the tests (which cannot wait ten seconds for every hang).
void setDecoderHelperTimeLimitForTests(int milliseconds);

/// How many helpers the pool has: one a core but one for the window, as many as the machine's memory holds at
/// a picture's memory budget each (so helpers that all decode their largest picture at once still fit), at
/// least 2 and at most 8.
int decoderHelperCount();

/// How many helpers read dates in the background, apart from the pool that decodes: one a core but two (the
/// window's thread and the picture shown), at least 1 and at most 8. A date takes little memory, so the
/// machine's memory does not limit them as it does the decoding helpers.
int backgroundHelperCount();

/// Whether the helper executable is there.
bool decoderHelperInstalled();

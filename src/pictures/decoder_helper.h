#pragma once

// Decoding in helper processes. A picture's decoders (Qt's plugins, libheif with its codecs, libjxl, LibRaw) read
// whatever a file holds, and a hostile or damaged one can make them crash, take gigabytes or run for a minute;
// inside the program that would end it. So every decode for the preview runs in a helper: the program's own
// small executable (pictosort-decoder, installed beside the decoder module), started once and kept warm. The
// program opens the file itself and hands the helper the descriptor; the helper gives up opening files, making
// sockets and starting programs (a seccomp filter) before it reads a byte, runs under a memory limit, and gives
// the pixels back in shared memory (a memfd the program maps). A helper that crashes, is killed for memory or runs
// past the time limit is replaced, and the picture is said to have failed.

#include "pictures/picture_loader.h"

#include <QString>
#include <memory>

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
};

/// The helper's side: answers the requests that come on `socket` until the program closes it. Called by the
/// helper executable's main(); returns its exit code.
int runDecoderHelper(int socket);

/// Who waits for a decode: the picture the user is to see now, or one decoded ahead. A decode ahead never takes
/// the last idle helper of the pool, so the picture shown next finds one at once however many are decoded ahead.
enum class DecodePriority { Shown, Ahead };

/// loadPicture(path, target, fit) through a helper process: the file opened here, decoded in a helper of the
/// pool (of `decoderHelperCount()` helpers, started on the first call). Waits for a helper and for its answer
/// (at most the time limit); may be called from any thread, and several threads decode in parallel, one helper
/// each. Falls back to loadPicture() in this process when no helper can be started (the executable is not
/// installed).
PictureLoad loadPictureInHelper(const QString& path, QSize target, PictureFit fit = PictureFit::Stretch,
                                DecodePriority priority = DecodePriority::Shown);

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

/// Whether the helper executable is there.
bool decoderHelperInstalled();

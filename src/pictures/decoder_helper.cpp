#include "pictures/decoder_helper.h"

#include "filesystem/paths.h"

#include "pictures/picture_decoders.h"
#include "pictures/picture_decoding.h"
#include "pictures/picture_signature.h"

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <new>
#include <poll.h>
#include <sched.h>
#include <seccomp.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
/// What a request asks of a helper.
enum class RequestKind : qint32 {
    Decode,
    /// The EXIF date taken of the file (exifDateReply() answers it), not its pixels.
    ExifDate,
};

struct Request {
    qint32 width;
    qint32 height;
    qint32 fit;
    qint32 hook;
    RequestKind kind;
    /// The part at full resolution (PictureRegion), for a view of no width when the whole picture is asked.
    qint32 viewWidth;
    qint32 viewHeight;
    qint32 margin;
    double scale;
    double centreX;
    double centreY;

    PictureRegion region() const {
        return PictureRegion{QSize(viewWidth, viewHeight), scale, QPointF(centreX, centreY), margin};
    }
};

struct ReplyHead {
    /// The helper ends after this reply (it ran out of memory, and what the decoder left behind is not to be
    /// trusted): the program replaces it.
    qint32 ending;
    qint32 failure;
    qint32 problem;
    qint32 fullWidth;
    qint32 fullHeight;
    /// PictureLoad::region.
    qint32 regionX;
    qint32 regionY;
    qint32 regionWidth;
    qint32 regionHeight;
    qint32 width;
    qint32 height;
    qint32 format;
    /// How many colours follow the head (a picture of a palette: QImage::Format_Indexed8 and the like).
    qint32 colours;
    /// What came of the helper's opening of the decoder module (DecoderModuleState).
    qint32 module;
    qint64 bytesPerLine;
};

/// The most colours a palette may have.
constexpr int MaxColours = 256;

constexpr qsizetype MaxMessage = 1 << 16;

/// Sends `bytes` as one message, with the descriptor `fd` when it is not -1.
bool sendMessage(int socket, const QByteArray& bytes, int fd) {
    iovec data{const_cast<char*>(bytes.constData()), size_t(bytes.size())};
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    if (fd >= 0) {
        message.msg_control = control;
        message.msg_controllen = sizeof(control);
        cmsghdr* header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = SOL_SOCKET;
        header->cmsg_type = SCM_RIGHTS;
        header->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(header), &fd, sizeof(int));
    }
    ssize_t sent;
    do
        sent = ::sendmsg(socket, &message, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    return sent == bytes.size();
}

/// Sends `bytes` as one message with the descriptors `fds` (at most ExifDateBatch).
bool sendWithDescriptors(int socket, const QByteArray& bytes, const std::vector<int>& fds) {
    iovec data{const_cast<char*>(bytes.constData()), size_t(bytes.size())};
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * ExifDateBatch)] = {};
    if (!fds.empty() && fds.size() <= size_t(ExifDateBatch)) {
        message.msg_control = control;
        message.msg_controllen = CMSG_SPACE(sizeof(int) * fds.size());
        cmsghdr* header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = SOL_SOCKET;
        header->cmsg_type = SCM_RIGHTS;
        header->cmsg_len = CMSG_LEN(sizeof(int) * fds.size());
        std::memcpy(CMSG_DATA(header), fds.data(), sizeof(int) * fds.size());
    }
    ssize_t sent;
    do
        sent = ::sendmsg(socket, &message, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    return sent == bytes.size();
}

/// Receives one message and the descriptors it carries (at most ExifDateBatch; the kernel closes any beyond);
/// false when the other end has closed.
bool receiveWithDescriptors(int socket, QByteArray* bytes, std::vector<int>* fds) {
    bytes->resize(MaxMessage);
    iovec data{bytes->data(), size_t(bytes->size())};
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * ExifDateBatch)] = {};
    message.msg_control = control;
    message.msg_controllen = sizeof(control);
    ssize_t received;
    do
        received = ::recvmsg(socket, &message, MSG_CMSG_CLOEXEC);
    while (received < 0 && errno == EINTR);
    fds->clear();
    if (received <= 0)
        return false;
    bytes->resize(received);
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS)
            continue;
        const size_t count = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (size_t i = 0; i < count; ++i) {
            int fd = -1;
            std::memcpy(&fd, CMSG_DATA(header) + i * sizeof(int), sizeof(int));
            fds->push_back(fd);
        }
    }
    return true;
}

/// Receives one message and the descriptor it carries (-1 when none); false when the other end has closed.
bool receiveMessage(int socket, QByteArray* bytes, int* fd) {
    bytes->resize(MaxMessage);
    iovec data{bytes->data(), size_t(bytes->size())};
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    message.msg_control = control;
    message.msg_controllen = sizeof(control);
    ssize_t received;
    do
        received = ::recvmsg(socket, &message, MSG_CMSG_CLOEXEC);
    while (received < 0 && errno == EINTR);
    *fd = -1;
    if (received <= 0)
        return false;
    bytes->resize(received);
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_RIGHTS)
            std::memcpy(fd, CMSG_DATA(header), sizeof(int));
    }
    return true;
}

/// The helper gives up what it does not need to decode: opening files (the program hands it each one), making
/// sockets (it has the one it was given), starting programs. Refused calls fail with EACCES, so a library that
/// tries one meets an error it handles, not a kill.
bool dropRights() {
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ALLOW);
    if (!filter)
        return false;
    bool ok = true;
    // Reaching into another process of the user (the program above all) is refused too: its memory, and signals
    // to anything but the helper itself (its own crash and abort() signal it).
    for (const char* call :
         {"open", "openat", "openat2", "creat", "open_by_handle_at", "socket", "execve", "execveat", "fork", "vfork",
          "ptrace", "process_vm_readv", "process_vm_writev", "tkill", "pidfd_open", "pidfd_send_signal"}) {
        const int number = seccomp_syscall_resolve_name(call);
        if (number != __NR_SCMP_ERROR)
            ok = ok && seccomp_rule_add(filter, SCMP_ACT_ERRNO(EACCES), number, 0) == 0;
    }
    // The first argument (the process) is not this one. Spelled out, not SCMP_A0(), whose compound literal is C.
    scmp_arg_cmp notSelf{};
    notSelf.arg = 0;
    notSelf.op = SCMP_CMP_NE;
    notSelf.datum_a = scmp_datum_t(::getpid());
    for (const char* call : {"kill", "tgkill", "rt_sigqueueinfo", "rt_tgsigqueueinfo"}) {
        const int number = seccomp_syscall_resolve_name(call);
        if (number != __NR_SCMP_ERROR)
            ok = ok && seccomp_rule_add_array(filter, SCMP_ACT_ERRNO(EPERM), number, 1, &notSelf) == 0;
    }
    ok = ok && seccomp_load(filter) == 0;
    seccomp_release(filter);
    return ok;
}

QByteArray replyFor(const PictureLoad& load, bool ending) {
    ReplyHead head{ending,
                   int(load.failure),
                   int(load.problem),
                   load.fullSize.width(),
                   load.fullSize.height(),
                   load.region.x(),
                   load.region.y(),
                   load.region.width(),
                   load.region.height(),
                   load.image.width(),
                   load.image.height(),
                   int(load.image.format()),
                   int(std::min<qsizetype>(load.image.colorCount(), MaxColours)),
                   int(decoderModuleState()),
                   load.image.bytesPerLine()};
    QByteArray bytes(reinterpret_cast<const char*>(&head), sizeof(head));
    const QList<QRgb> colours = load.image.colorTable().mid(0, head.colours);
    bytes.append(reinterpret_cast<const char*>(colours.constData()), colours.size() * qsizetype(sizeof(QRgb)));
    QDataStream out(&bytes, QIODevice::Append);
    out << load.format << load.decoder << load.errorText;
    return bytes;
}

/// The seals of a memfd whose pixels the program maps: it can no longer shrink (which would make the program's
/// reads beyond its end fault), grow or be written.
constexpr int PixelSeals = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE;

/// The pixels of `image` in a new memfd, sealed (PixelSeals) unless `seal` is false (a test hook), or -1.
int sharedPixels(const QImage& image, bool seal = true) {
    const int fd = ::memfd_create("pictosort-picture", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0)
        return -1;
    const size_t size = size_t(image.sizeInBytes());
    if (::ftruncate(fd, off_t(size)) != 0) {
        ::close(fd);
        return -1;
    }
    void* pixels = ::mmap(nullptr, size, PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) {
        ::close(fd);
        return -1;
    }
    std::memcpy(pixels, image.constBits(), size);
    ::munmap(pixels, size);
    if (seal && ::fcntl(fd, F_ADD_SEALS, PixelSeals | F_SEAL_SEAL) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void releaseMapping(void* info) {
    const auto* mapping = static_cast<std::pair<void*, size_t>*>(info);
    ::munmap(mapping->first, mapping->second);
    delete mapping;
}

/// Whether a reply's picture is one the program can map and draw as it says: a helper is trusted no more than
/// the file it decoded, so a head that would make the program read beyond the pixels (rows shorter than the
/// width, an unknown format, a palette too short for its pixels) describes no picture.
bool plausiblePixels(const ReplyHead& head) {
    if (head.width <= 0 || head.height <= 0 || head.format <= int(QImage::Format_Invalid) ||
        head.format >= int(QImage::NImageFormats) || head.bytesPerLine <= 0 || head.bytesPerLine % 4 != 0 ||
        head.colours < 0 || head.colours > MaxColours)
        return false;
    const QPixelFormat pixel = QImage::toPixelFormat(QImage::Format(head.format));
    const qint64 rowBytes = (qint64(head.width) * pixel.bitsPerPixel() + 7) / 8;
    const bool palette = pixel.colorModel() == QPixelFormat::Indexed;
    return head.bytesPerLine >= rowBytes && head.bytesPerLine <= (qint64(1) << 31) / std::max(1, head.height) &&
           (!palette || head.colours > 0);
}

/// The picture a reply describes, its pixels mapped from `fd` (closed here) and owned by the image, with the
/// palette `colours` for a picture of one; a null image when the reply is not plausible or the memfd is not
/// sealed.
QImage mappedImage(const ReplyHead& head, int fd, QList<QRgb> colours) {
    QImage image;
    if (fd >= 0 && plausiblePixels(head)) {
        const size_t size = size_t(head.bytesPerLine) * size_t(head.height);
        struct stat st {};
        const int seals = ::fcntl(fd, F_GET_SEALS);
        void* pixels =
            seals >= 0 && (seals & PixelSeals) == PixelSeals && ::fstat(fd, &st) == 0 && size_t(st.st_size) >= size
                ? ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0)
                : MAP_FAILED;
        if (pixels != MAP_FAILED) {
            image = QImage(static_cast<const uchar*>(pixels), head.width, head.height, head.bytesPerLine,
                           QImage::Format(head.format), releaseMapping, new std::pair<void*, size_t>(pixels, size));
            if (!colours.isEmpty()) {
                // Every index a pixel may hold has a colour: one the palette does not give is black.
                const int entries = 1 << std::min(8, image.depth());
                while (colours.size() < entries)
                    colours.append(qRgb(0, 0, 0));
                image.setColorTable(colours);
            }
        }
    }
    if (fd >= 0)
        ::close(fd);
    return image;
}

QByteArray helperPath() {
    return programFilePath(ProgramFile::DecoderHelper);
}

/// The exit code of a helper that crashed after one of its allocations failed.
constexpr int ExitOutOfMemory = 90;

std::atomic<int> timeLimitMs{DecoderHelperTimeLimitMs};
/// Set by the helper's allocator when an allocation fails, cleared before each picture.
std::atomic<bool> allocationFailed{false};
static_assert(std::atomic<bool>::is_always_lock_free, "read in a signal handler");
std::atomic<int> testHook{int(DecoderHelperHook::None)};

PictureLoad helperFailure(PictureProblem problem) {
    PictureLoad load;
    load.failure = PictureFailure::NotAPicture;
    load.problem = problem;
    return load;
}

PictureLoad changedLoad() {
    PictureLoad load;
    load.failure = PictureFailure::Changed;
    return load;
}

/// One helper process and the program's end of its socket.
class Helper {
public:
    ~Helper() { stop(); }

    bool running() const { return m_pid > 0; }

    bool start() {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
            return false;
        const QByteArray path = helperPath();
        // The helper opens the module the program found, wherever the helper itself is.
        const QByteArray module = programFilePath(ProgramFile::DecoderModule);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The helper's end becomes its descriptor 3 (dup2 clears close-on-exec); nothing else is inherited, not
        // even a descriptor another thread opened without close-on-exec a moment ago (a pipe a library reads
        // until its last writer has gone would wait for the helper).
        posix_spawn_file_actions_adddup2(&actions, ends[1], 3);
        posix_spawn_file_actions_addclosefrom_np(&actions, 4);
        char* argv[] = {const_cast<char*>(path.constData()), const_cast<char*>("3"),
                        const_cast<char*>(module.constData()), nullptr};
        pid_t pid = -1;
        const int error = ::posix_spawn(&pid, path.constData(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        if (error != 0) {
            ::close(ends[0]);
            return false;
        }
        m_pid = pid;
        m_socket = ends[0];
        return true;
    }

    /// Ends the helper (when it has not ended yet) and waits for it.
    void stop() {
        if (m_socket >= 0)
            ::close(m_socket);
        m_socket = -1;
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
        m_pid = -1;
    }

    /// Sends a request with the file `fd`, replacing once a helper that has ended since its last one (killed
    /// while it waited).
    bool send(const QByteArray& bytes, int fd) {
        bool sent = sendMessage(m_socket, bytes, fd);
        if (!sent) {
            stop();
            sent = start() && sendMessage(m_socket, bytes, fd);
        }
        return sent;
    }

    /// The EXIF dates taken of the files open as `fds` (which stay open; at most ExifDateBatch), read in this
    /// helper within ExifDateTimeLimitMs; nothing when the helper crashed, hung (it is then stopped) or answered
    /// what is not an answer.
    std::optional<std::vector<std::optional<ExifDateText>>> readExifDates(const std::vector<int>& fds,
                                                                          DecoderHelperHook hook) {
        const Request request{int(fds.size()), 0, 0, int(hook), RequestKind::ExifDate, 0, 0, 0, 1.0, 0.0, 0.0};
        const QByteArray bytes(reinterpret_cast<const char*>(&request), sizeof(request));
        bool sent = sendWithDescriptors(m_socket, bytes, fds);
        if (!sent) {
            stop();
            sent = start() && sendWithDescriptors(m_socket, bytes, fds);
        }
        if (!sent || !replyWithin(std::min(timeLimitMs.load(), ExifDateTimeLimitMs))) {
            stop();
            return std::nullopt;
        }
        QByteArray reply;
        std::vector<int> stray;
        if (!receiveWithDescriptors(m_socket, &reply, &stray)) {
            ended();
            return std::nullopt;
        }
        for (const int fd : stray)
            ::close(fd);
        QDataStream in(reply);
        qint32 count = 0;
        in >> count;
        if (count != qint32(fds.size())) {
            stop();
            return std::nullopt;
        }
        std::vector<std::optional<ExifDateText>> dates(fds.size());
        for (auto& date : dates) {
            qint32 found = 0;
            ExifDateText text;
            in >> found >> text.dateTime >> text.subSeconds;
            if (found)
                date = text;
        }
        if (in.status() != QDataStream::Ok) {
            stop();
            return std::nullopt;
        }
        return dates;
    }

    /// Decodes the file open as `fd` (which stays open) in this helper. A helper that has ended since its last
    /// picture (killed while it waited) is replaced once before the picture is said to have failed.
    PictureLoad decode(int fd, const QString& path, QSize target, PictureFit fit, const PictureRegion& region,
                       DecoderHelperHook hook) {
        const Request request{
            target.width(),      target.height(),      int(fit),      int(hook),    RequestKind::Decode,
            region.view.width(), region.view.height(), region.margin, region.scale, region.centre.x(),
            region.centre.y()};
        const QByteArray bytes = QByteArray(reinterpret_cast<const char*>(&request), sizeof(request)) + path.toUtf8();
        if (!send(bytes, fd)) {
            stop();
            return helperFailure(PictureProblem::DecoderFailed);
        }
        if (!replyWithin(timeLimitMs.load())) {
            stop();
            return helperFailure(PictureProblem::TimedOut);
        }
        QByteArray reply;
        int pixels = -1;
        if (!receiveMessage(m_socket, &reply, &pixels) || reply.size() < qsizetype(sizeof(ReplyHead))) {
            if (pixels >= 0)
                ::close(pixels);
            return helperFailure(problemOfEnd(ended()));
        }
        ReplyHead head;
        std::memcpy(&head, reply.constData(), sizeof(head));
        noteHelpersDecoderModule(DecoderModuleState(head.module));
        const qsizetype colourBytes = qsizetype(std::clamp(head.colours, 0, MaxColours)) * qsizetype(sizeof(QRgb));
        if (head.failure < int(PictureFailure::None) || head.failure > int(PictureFailure::Changed) ||
            head.problem < int(PictureProblem::None) || head.problem > int(PictureProblem::DecoderOfAnotherVersion) ||
            reply.size() < qsizetype(sizeof(head)) + colourBytes) {
            if (pixels >= 0)
                ::close(pixels);
            stop();
            return helperFailure(PictureProblem::DecoderFailed);
        }
        PictureLoad load;
        load.failure = PictureFailure(head.failure);
        load.problem = PictureProblem(head.problem);
        load.fullSize = QSize(head.fullWidth, head.fullHeight);
        load.region = QRect(head.regionX, head.regionY, head.regionWidth, head.regionHeight);
        QList<QRgb> colours(colourBytes / qsizetype(sizeof(QRgb)));
        if (colourBytes > 0)
            std::memcpy(colours.data(), reply.constData() + sizeof(head), size_t(colourBytes));
        QDataStream in(reply.sliced(qsizetype(sizeof(head)) + colourBytes));
        in >> load.format >> load.decoder >> load.errorText;
        load.image = mappedImage(head, pixels, colours);
        if (head.ending)
            stop();
        if (load.ok() && load.image.isNull()) {
            // A picture said to have loaded that cannot be mapped as it is described: the helper is not to be
            // believed any more.
            stop();
            return helperFailure(PictureProblem::DecoderFailed);
        }
        if (load.ok() && !load.region.isNull() && !QRect(QPoint(0, 0), load.fullSize).contains(load.region)) {
            // A part said to lie outside the picture it is of.
            stop();
            return helperFailure(PictureProblem::DecoderFailed);
        }
        if (!load.ok())
            load.image = QImage();
        return load;
    }

private:
    /// Whether the helper answers (or ends) within `milliseconds`.
    bool replyWithin(int milliseconds) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd waiting{m_socket, POLLIN, 0};
            const int ready = ::poll(&waiting, 1, int(std::max<qint64>(0, left.count())));
            if (ready > 0)
                return true;
            if (ready == 0 || errno != EINTR)
                return false;
        }
    }

    /// Waits for a helper whose socket closed, and gives how it ended (its wait status). Its socket closes as
    /// it exits, a moment before the kernel lets it be waited for; one that has not ended within a second (it
    /// closed the socket but lives on) is killed.
    int ended() {
        ::close(m_socket);
        m_socket = -1;
        int status = 0;
        for (int tries = 0; tries < 200; ++tries) {
            const pid_t waited = ::waitpid(m_pid, &status, WNOHANG);
            if (waited == m_pid) {
                m_pid = -1;
                return status;
            }
            if (waited < 0 && errno != EINTR)
                break;
            ::usleep(5000);
        }
        stop();
        return 0;
    }

    /// Why a helper that ended while it decoded did so.
    static PictureProblem problemOfEnd(int status) {
        // The helper's own word that an allocation failed before it crashed.
        if (WIFEXITED(status) && WEXITSTATUS(status) == ExitOutOfMemory)
            return PictureProblem::TooLarge;
        // The program kills a helper only after its time; a SIGKILL before it is the kernel's, which ends the
        // process that took the machine's last memory.
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            return PictureProblem::TooLarge;
        return PictureProblem::DecoderFailed;
    }

    pid_t m_pid = -1;
    int m_socket = -1;
};

/// The helpers, each lent to one decode at a time.
class HelperPool {
public:
    /// `count` helpers; with `keepOne`, the last idle one is lent only to the picture to be shown.
    HelperPool(int count, bool keepOne) : m_helpers(size_t(count)), m_keepOne(keepOne) {
        for (auto& helper : m_helpers) {
            helper = std::make_unique<Helper>();
            helper->start();
            m_idle.push_back(helper.get());
        }
    }

    Helper* take(DecodePriority priority) {
        std::unique_lock lock(m_mutex);
        // The last idle helper is kept for the picture to be shown, and one waiting for it goes first.
        const size_t kept = m_keepOne && m_helpers.size() > 1 ? 1 : 0;
        if (priority == DecodePriority::Shown) {
            ++m_shownWaiting;
            m_free.wait(lock, [this] { return !m_idle.empty(); });
            --m_shownWaiting;
        } else if (priority == DecodePriority::Ahead) {
            ++m_aheadWaiting;
            m_free.wait(lock, [this, kept] { return m_shownWaiting == 0 && m_idle.size() > kept; });
            --m_aheadWaiting;
        } else {
            // Dates for the list's order take a helper no decode waits for.
            m_free.wait(lock,
                        [this, kept] { return m_shownWaiting == 0 && m_aheadWaiting == 0 && m_idle.size() > kept; });
        }
        Helper* helper = m_idle.back();
        m_idle.pop_back();
        return helper;
    }

    void give(Helper* helper) {
        {
            const std::lock_guard lock(m_mutex);
            m_idle.push_back(helper);
        }
        // Waiters of both kinds wait for different things.
        m_free.notify_all();
    }

private:
    std::vector<std::unique_ptr<Helper>> m_helpers;
    const bool m_keepOne;
    std::vector<Helper*> m_idle;
    int m_shownWaiting = 0;
    int m_aheadWaiting = 0;
    std::mutex m_mutex;
    std::condition_variable m_free;
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSanitizerBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool AddressSanitizerBuild = true;
#else
constexpr bool AddressSanitizerBuild = false;
#endif
#else
constexpr bool AddressSanitizerBuild = false;
#endif

HelperPool& pool() {
    // Never destroyed before the program ends: its helpers end with their sockets.
    static HelperPool* helpers = new HelperPool(decoderHelperCount(), true);
    return *helpers;
}

/// The helpers that read dates in the background, apart from those that decode: the shown picture never waits
/// behind a date, and a folder's dates are read on as many cores as the machine has to spare. Started on the
/// first such read.
HelperPool& backgroundPool() {
    static HelperPool* helpers = new HelperPool(backgroundHelperCount(), false);
    return *helpers;
}

/// The pool for work of `priority`.
HelperPool& poolFor(DecodePriority priority) {
    return priority == DecodePriority::Background ? backgroundPool() : pool();
}
} // namespace

namespace {
/// The address-space limit the helper set itself, or RLIM_INFINITY.
rlim_t memoryLimit() {
    rlimit limit{};
    return ::getrlimit(RLIMIT_AS, &limit) == 0 ? limit.rlim_cur : RLIM_INFINITY;
}

/// What a test hook makes the helper do before it decodes.
void actOnHook(DecoderHelperHook hook) {
    switch (hook) {
    case DecoderHelperHook::Crash:
        std::raise(SIGSEGV);
        break;
    case DecoderHelperHook::Hang:
        for (;;)
            ::pause();
    case DecoderHelperHook::TryToOpen:
        if (::open("/proc/self/exe", O_RDONLY | O_CLOEXEC) >= 0)
            std::raise(SIGSEGV);
        break;
    case DecoderHelperHook::TryToSignalTheProgram:
        // Signal 0 only asks whether a signal could be sent.
        if (::kill(::getppid(), 0) == 0)
            std::raise(SIGSEGV);
        break;
    case DecoderHelperHook::TakeTooMuchMemory: {
        const rlim_t limit = memoryLimit();
        // Without a limit (AddressSanitizer) the allocation would be granted: the hook fails as the limit would.
        if (limit == RLIM_INFINITY)
            throw std::bad_alloc();
        volatile char* volatile taken = new char[limit];
        taken[0] = 1;
        delete[] const_cast<char*>(taken);
        break;
    }
    case DecoderHelperHook::CrashWithoutMemory: {
        const rlim_t limit = memoryLimit();
        // Volatile, so that the write through the null pointer is made.
        volatile char* volatile taken = nullptr;
        if (limit == RLIM_INFINITY)
            noteFailedAllocation();
        else
            taken = static_cast<char*>(std::malloc(limit));
        taken[0] = 1;
        std::free(const_cast<char*>(taken));
        break;
    }
    case DecoderHelperHook::KilledForMemory:
        std::raise(SIGKILL);
        break;
    case DecoderHelperHook::LieAboutRows:
    case DecoderHelperHook::UnsealedPixels:
    case DecoderHelperHook::None:
        break;
    }
}

PictureLoad decodeWithHook(int fd, const QString& path, QSize target, PictureFit fit, const PictureRegion& region,
                           DecoderHelperHook hook) {
    allocationFailed = false;
    bool handedOver = false;
    try {
        actOnHook(hook);
        handedOver = true;
        const PictureLoad load = loadPictureFrom(fd, path, target, fit, region);
        // A decoder that met a null from malloc() says the picture is damaged, or gives none.
        if (!load.ok() && allocationFailed)
            return failedLoad(PictureProblem::TooLarge, load.format, load.fullSize);
        return load;
    } catch (const std::bad_alloc&) {
        // loadPictureFrom() closes the descriptor, an exception out of a decoder included (its QFile owns it).
        if (!handedOver)
            ::close(fd);
        return failedLoad(PictureProblem::TooLarge);
    }
}

/// A decoder that crashes after an allocation failed has run out of memory: the helper says so by its exit code.
void crashed(int signal) {
    if (allocationFailed)
        ::_exit(ExitOutOfMemory);
    // The default action again (SA_RESETHAND), at once (SA_NODEFER).
    ::raise(signal);
}

void watchCrashes() {
    struct sigaction action {};
    action.sa_handler = crashed;
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGSEGV, SIGBUS, SIGABRT, SIGILL, SIGFPE})
        ::sigaction(signal, &action, nullptr);
}
} // namespace

namespace {
/// The helper's answer to a date request: how many files it had, and for each whether a date was found, and its
/// text. The descriptors are closed.
QByteArray exifDatesReply(const std::vector<int>& fds, DecoderHelperHook hook) {
    actOnHook(hook);
    QByteArray reply;
    QDataStream out(&reply, QIODevice::WriteOnly);
    out << qint32(fds.size());
    for (const int fd : fds) {
        std::optional<ExifDateText> text;
        try {
            text = readExifDateAsHelper(fd);
        } catch (const std::bad_alloc&) {
        }
        ::close(fd);
        out << qint32(text.has_value()) << (text ? text->dateTime.left(64) : QByteArray())
            << (text ? text->subSeconds.left(64) : QByteArray());
    }
    return reply;
}
} // namespace

int runDecoderHelper(int socket) {
    // About a quarter of the machine's memory, at most 4 GB: what a picture may take (the budget the headers are
    // checked against), with room for the libraries, their threads' stacks and the allocators' arenas, up to 4 GB.
    const qint64 budget = pictureMemoryBudget();
    const qint64 limit = std::min(budget + (qint64(1) << 30), std::max(budget, qint64(4) << 30));
    const rlimit memory{rlim_t(limit), rlim_t(limit)};
    // AddressSanitizer reserves terabytes of address space for its shadow memory, so under it the limit would
    // stop every decode; a sanitizer build is never a user's program.
    if (!AddressSanitizerBuild)
        ::setrlimit(RLIMIT_AS, &memory);
    watchCrashes();
    // Everything the decoders load from disk is loaded before the filter: Qt's image plugins and the module.
    QImageReader::supportedImageFormats();
    pictureDecoders();
    if (!dropRights())
        return 2;
    QByteArray message;
    std::vector<int> fds;
    while (receiveWithDescriptors(socket, &message, &fds)) {
        if (message.size() < qsizetype(sizeof(Request)) || fds.empty()) {
            for (const int each : fds)
                ::close(each);
            return 3;
        }
        Request request;
        std::memcpy(&request, message.constData(), sizeof(request));
        if (request.kind == RequestKind::ExifDate) {
            if (!sendMessage(socket, exifDatesReply(fds, DecoderHelperHook(request.hook)), -1))
                return 4;
            continue;
        }
        // A decode carries one file.
        const int fd = fds.front();
        for (size_t i = 1; i < fds.size(); ++i)
            ::close(fds[i]);
        const QString path = QString::fromUtf8(message.sliced(sizeof(request)));
        const auto hook = DecoderHelperHook(request.hook);
        const PictureLoad load = decodeWithHook(fd, path, QSize(request.width, request.height), PictureFit(request.fit),
                                                request.region(), hook);
        // What a decoder leaves behind after it ran out of memory is not to be trusted: a fresh helper follows.
        const bool ending = load.problem == PictureProblem::TooLarge && allocationFailed;
        const int pixels =
            load.image.isNull() ? -1 : sharedPixels(load.image, hook != DecoderHelperHook::UnsealedPixels);
        QByteArray reply = replyFor(load, ending);
        if (hook == DecoderHelperHook::LieAboutRows) {
            ReplyHead head;
            std::memcpy(&head, reply.constData(), sizeof(head));
            head.bytesPerLine = 4;
            std::memcpy(reply.data(), &head, sizeof(head));
        }
        const bool sent = sendMessage(socket, reply, pixels);
        if (pixels >= 0 && hook == DecoderHelperHook::UnsealedPixels)
            static_cast<void>(::ftruncate(pixels, 0));
        if (pixels >= 0)
            ::close(pixels);
        if (!sent)
            return 4;
        if (ending)
            return 0;
    }
    return 0;
}

std::optional<ExifDateText> readExifDateAsHelper(int fd) {
    // A JPEG's EXIF block is within its first 64 KB (a segment is no longer); other formats may keep theirs
    // anywhere, so where the start holds none, the whole file is mapped (its pages read as Exiv2 touches them).
    QByteArray head(ExifDateHeadBytes, Qt::Uninitialized);
    ssize_t got;
    do
        got = ::pread(fd, head.data(), size_t(head.size()), 0);
    while (got < 0 && errno == EINTR);
    if (got <= 0)
        return std::nullopt;
    const PictureDecoders* decoders = pictureDecoders();
    if (!decoders)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const unsigned char*>(head.constData());
    std::optional<ExifDateText> text = decoders->readExifDate(bytes, qsizetype(got));
    // Only the formats that may keep their EXIF anywhere (TIFF and the RAW files built on it, HEIF's items, the
    // other RAW formats) are read further: a large PNG or GIF without a date is never read through for one.
    const PictureSignature signature =
        pictureSignature(QByteArrayView(head.constData(), std::min<qsizetype>(got, PictureSignatureBytes)));
    const bool elsewhere = signature == PictureSignature::Tiff || signature == PictureSignature::Heic ||
                           signature == PictureSignature::Heif || signature == PictureSignature::Avif ||
                           signature == PictureSignature::CameraRaw;
    struct stat file {};
    if (text || !elsewhere || got < head.size() || ::fstat(fd, &file) != 0 || file.st_size <= got)
        return text;
    const size_t size = size_t(std::min<qint64>(file.st_size, ExifDateMappedBytes));
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped == MAP_FAILED)
        return std::nullopt;
    text = decoders->readExifDate(static_cast<const unsigned char*>(mapped), qsizetype(size));
    ::munmap(mapped, size);
    return text;
}

PictureLoad decodeAsHelper(int fd, const QString& path, QSize target, PictureFit fit, const PictureRegion& region) {
    return decodeWithHook(fd, path, target, fit, region, DecoderHelperHook::None);
}

void noteFailedAllocation() {
    allocationFailed = true;
}

namespace {
/// The file at `path` opened for a helper, or -1 with why in `refused`. With `shown`, only that file in that state.
int openForHelper(const QString& path, const std::optional<FileIdentity>& shown, PictureLoad* refused) {
    const QByteArray native = encodeName(path);
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
    if (shown) {
        // A name that is the file itself is opened so: a link put in its place meanwhile is not followed. A
        // picture shown through a link is opened through it, and its identity says whether it is still the one.
        struct stat entry {};
        if (::lstat(native.constData(), &entry) == 0 && !S_ISLNK(entry.st_mode))
            flags |= O_NOFOLLOW;
    }
    const int fd = ::open(native.constData(), flags);
    if (fd < 0) {
        const int error = errno;
        if (error == ELOOP && (flags & O_NOFOLLOW))
            *refused = changedLoad();
        else
            *refused = unreadableLoad(QString::fromLocal8Bit(std::strerror(error)));
        return -1;
    }
    struct stat opened {};
    if (shown && (::fstat(fd, &opened) != 0 || FileIdentity::fromStat(opened) != *shown)) {
        ::close(fd);
        *refused = changedLoad();
        return -1;
    }
    return fd;
}
} // namespace

PictureLoad loadPictureInHelper(const QString& path, QSize target, PictureFit fit,
                                const std::optional<FileIdentity>& shown, DecodePriority priority,
                                const PictureRegion& region) {
    const auto hook = DecoderHelperHook(testHook.load());
    PictureLoad refused;
    const int fd = openForHelper(path, shown, &refused);
    if (fd < 0)
        return refused;
    HelperPool& helpers = pool();
    Helper* helper = helpers.take(priority);
    if (!helper->running() && !helper->start()) {
        helpers.give(helper);
        return loadPictureFrom(fd, path, target, fit, region);
    }
    const PictureLoad load = helper->decode(fd, path, target, fit, region, hook);
    ::close(fd);
    // One that ended is started again at once, so that the next picture finds it warm.
    if (!helper->running())
        helper->start();
    helpers.give(helper);
    return load;
}

std::vector<std::optional<ExifDateText>> readExifDatesInHelper(const QStringList& paths, DecodePriority priority) {
    const auto hook = DecoderHelperHook(testHook.load());
    std::vector<std::optional<ExifDateText>> dates(size_t(paths.size()));
    std::vector<int> fds;
    std::vector<size_t> opened;
    for (qsizetype i = 0; i < paths.size() && i < ExifDateBatch; ++i) {
        PictureLoad refused;
        const int fd = openForHelper(paths[i], std::nullopt, &refused);
        if (fd >= 0) {
            fds.push_back(fd);
            opened.push_back(size_t(i));
        }
    }
    if (fds.empty())
        return dates;
    HelperPool& helpers = poolFor(priority);
    Helper* helper = helpers.take(priority);
    // Never read in this process: without a helper there is no date (the file's time stands in).
    if (helper->running() || helper->start()) {
        if (const auto read = helper->readExifDates(fds, hook)) {
            for (size_t i = 0; i < opened.size(); ++i)
                dates[opened[i]] = (*read)[i];
        } else if (fds.size() > 1) {
            // The helper crashed or hung on one of the files: each is read again on its own, so that only that
            // one goes without its date.
            for (size_t i = 0; i < fds.size(); ++i) {
                if (!helper->running() && !helper->start())
                    break;
                if (const auto one = helper->readExifDates({fds[i]}, hook))
                    dates[opened[i]] = one->front();
            }
        }
    }
    for (const int fd : fds)
        ::close(fd);
    if (!helper->running())
        helper->start();
    helpers.give(helper);
    return dates;
}

std::optional<ExifDateText> readExifDateInHelper(const QString& path, DecodePriority priority) {
    return readExifDatesInHelper({path}, priority).front();
}

void startDecoderHelpers() {
    static std::once_flag started;
    std::call_once(started, [] { std::thread([] { pool(); }).detach(); });
}

void setDecoderHelperHookForTests(DecoderHelperHook hook) {
    testHook = int(hook);
}

void setDecoderHelperTimeLimitForTests(int milliseconds) {
    timeLimitMs = milliseconds;
}

namespace {
/// The cores this process may run on.
int coresOfThisProcess() {
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    return ::sched_getaffinity(0, sizeof(cpus), &cpus) == 0 ? CPU_COUNT(&cpus)
                                                            : int(std::max(1u, std::thread::hardware_concurrency()));
}
} // namespace

int decoderHelperCount() {
    static const int count = [] {
        const int cores = coresOfThisProcess();
        const long pages = ::sysconf(_SC_PHYS_PAGES);
        const long pageSize = ::sysconf(_SC_PAGESIZE);
        const qint64 memory = pages > 0 && pageSize > 0 ? qint64(pages) * pageSize : qint64(8) << 30;
        const qint64 byMemory = memory / std::max<qint64>(1, pictureMemoryBudget());
        return int(std::clamp<qint64>(std::min<qint64>(cores - 1, byMemory), 2, 8));
    }();
    return count;
}

int backgroundHelperCount() {
    static const int count = std::clamp(coresOfThisProcess() - 2, 1, 8);
    return count;
}

bool decoderHelperInstalled() {
    return ::access(helperPath().constData(), X_OK) == 0;
}

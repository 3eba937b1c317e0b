#include "pictures/decoder_helper.h"

#include "filesystem/paths.h"

#include "pictures/picture_decoders.h"
#include "pictures/picture_decoding.h"

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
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
struct Request {
    qint32 width;
    qint32 height;
    qint32 fit;
    qint32 hook;
};

struct ReplyHead {
    qint32 failure;
    qint32 problem;
    qint32 fullWidth;
    qint32 fullHeight;
    qint32 width;
    qint32 height;
    qint32 format;
    qint64 bytesPerLine;
};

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
    for (const char* call : {"open", "openat", "openat2", "creat", "open_by_handle_at", "socket", "execve", "execveat",
                             "fork", "vfork", "ptrace"}) {
        const int number = seccomp_syscall_resolve_name(call);
        if (number != __NR_SCMP_ERROR)
            ok = ok && seccomp_rule_add(filter, SCMP_ACT_ERRNO(EACCES), number, 0) == 0;
    }
    ok = ok && seccomp_load(filter) == 0;
    seccomp_release(filter);
    return ok;
}

QByteArray replyFor(const PictureLoad& load) {
    ReplyHead head{int(load.failure),  int(load.problem),   load.fullSize.width(),    load.fullSize.height(),
                   load.image.width(), load.image.height(), int(load.image.format()), load.image.bytesPerLine()};
    QByteArray bytes(reinterpret_cast<const char*>(&head), sizeof(head));
    QDataStream out(&bytes, QIODevice::Append);
    out << load.format << load.decoder << load.errorText;
    return bytes;
}

/// The pixels of `image` in a new memfd, or -1.
int sharedPixels(const QImage& image) {
    const int fd = ::memfd_create("pictosort-picture", MFD_CLOEXEC);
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
    return fd;
}

void releaseMapping(void* info) {
    const auto* mapping = static_cast<std::pair<void*, size_t>*>(info);
    ::munmap(mapping->first, mapping->second);
    delete mapping;
}

/// The picture a reply describes, its pixels mapped from `fd` (closed here) and owned by the image.
QImage mappedImage(const ReplyHead& head, int fd) {
    const size_t size = size_t(head.bytesPerLine) * size_t(std::max(0, head.height));
    QImage image;
    if (fd >= 0 && size > 0 && head.width > 0 && head.height > 0) {
        struct stat st {};
        void* pixels = ::fstat(fd, &st) == 0 && size_t(st.st_size) >= size
                           ? ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0)
                           : MAP_FAILED;
        if (pixels != MAP_FAILED)
            image = QImage(static_cast<const uchar*>(pixels), head.width, head.height, head.bytesPerLine,
                           QImage::Format(head.format), releaseMapping, new std::pair<void*, size_t>(pixels, size));
    }
    if (fd >= 0)
        ::close(fd);
    return image;
}

QByteArray helperPath() {
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length > 0) {
        QByteArray installed(self, length);
        installed = installed.left(installed.lastIndexOf('/') + 1) + PICTOSORT_DECODER_HELPER_RELATIVE;
        if (::access(installed.constData(), X_OK) == 0)
            return installed;
    }
    return QByteArrayLiteral(PICTOSORT_DECODER_HELPER_BUILT);
}

std::atomic<int> timeLimitMs{DecoderHelperTimeLimitMs};
std::atomic<int> testHook{int(DecoderHelperHook::None)};

PictureLoad helperFailure(PictureProblem problem) {
    PictureLoad load;
    load.failure = PictureFailure::NotAPicture;
    load.problem = problem;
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
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The helper's end becomes its descriptor 3 (dup2 clears close-on-exec); nothing else is inherited, not
        // even a descriptor another thread opened without close-on-exec a moment ago (a pipe a library reads
        // until its last writer has gone would wait for the helper).
        posix_spawn_file_actions_adddup2(&actions, ends[1], 3);
        posix_spawn_file_actions_addclosefrom_np(&actions, 4);
        char* argv[] = {const_cast<char*>(path.constData()), const_cast<char*>("3"), nullptr};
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

    PictureLoad decode(int fd, const QString& path, QSize target, PictureFit fit, DecoderHelperHook hook) {
        const Request request{target.width(), target.height(), int(fit), int(hook)};
        const QByteArray bytes = QByteArray(reinterpret_cast<const char*>(&request), sizeof(request)) + path.toUtf8();
        const bool sent = sendMessage(m_socket, bytes, fd);
        ::close(fd);
        if (!sent) {
            stop();
            return helperFailure(PictureProblem::DecoderFailed);
        }
        pollfd waiting{m_socket, POLLIN, 0};
        int ready;
        do
            ready = ::poll(&waiting, 1, timeLimitMs.load());
        while (ready < 0 && errno == EINTR);
        if (ready == 0) {
            stop();
            return helperFailure(PictureProblem::TimedOut);
        }
        QByteArray reply;
        int pixels = -1;
        if (!receiveMessage(m_socket, &reply, &pixels) || reply.size() < qsizetype(sizeof(ReplyHead))) {
            // A crash, or the kernel's end of a helper that took too much memory.
            if (pixels >= 0)
                ::close(pixels);
            stop();
            return helperFailure(PictureProblem::DecoderFailed);
        }
        ReplyHead head;
        std::memcpy(&head, reply.constData(), sizeof(head));
        PictureLoad load;
        load.failure = PictureFailure(head.failure);
        load.problem = PictureProblem(head.problem);
        load.fullSize = QSize(head.fullWidth, head.fullHeight);
        QDataStream in(reply.sliced(sizeof(head)));
        in >> load.format >> load.decoder >> load.errorText;
        load.image = mappedImage(head, pixels);
        if (load.ok() && load.image.isNull())
            return helperFailure(PictureProblem::DecoderFailed);
        return load;
    }

private:
    pid_t m_pid = -1;
    int m_socket = -1;
};

/// The helpers, each lent to one decode at a time.
class HelperPool {
public:
    HelperPool() : m_helpers(size_t(decoderHelperCount())) {
        for (auto& helper : m_helpers) {
            helper = std::make_unique<Helper>();
            helper->start();
            m_idle.push_back(helper.get());
        }
    }

    Helper* take(DecodePriority priority) {
        std::unique_lock lock(m_mutex);
        if (priority == DecodePriority::Shown) {
            ++m_shownWaiting;
            m_free.wait(lock, [this] { return !m_idle.empty(); });
            --m_shownWaiting;
        } else {
            // The last idle helper is kept for the picture to be shown, and one waiting for it goes first.
            const size_t kept = m_helpers.size() > 1 ? 1 : 0;
            m_free.wait(lock, [this, kept] { return m_shownWaiting == 0 && m_idle.size() > kept; });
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
    std::vector<Helper*> m_idle;
    int m_shownWaiting = 0;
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
    static HelperPool* helpers = new HelperPool;
    return *helpers;
}
} // namespace

int runDecoderHelper(int socket) {
    // What a picture may take, with room for the libraries, their threads' stacks and allocators' arenas.
    const qint64 budget = pictureMemoryBudget();
    const rlimit memory{rlim_t(budget + (qint64(1) << 30)), rlim_t(budget + (qint64(1) << 30))};
    // AddressSanitizer reserves terabytes of address space for its shadow memory, so under it the limit would
    // stop every decode; a sanitizer build is never a user's program.
    if (!AddressSanitizerBuild)
        ::setrlimit(RLIMIT_AS, &memory);
    // Everything the decoders load from disk is loaded before the filter: Qt's image plugins and the module.
    QImageReader::supportedImageFormats();
    pictureDecoders();
    if (!dropRights())
        return 2;
    QByteArray message;
    int fd = -1;
    while (receiveMessage(socket, &message, &fd)) {
        if (message.size() < qsizetype(sizeof(Request)) || fd < 0) {
            if (fd >= 0)
                ::close(fd);
            return 3;
        }
        Request request;
        std::memcpy(&request, message.constData(), sizeof(request));
        const QString path = QString::fromUtf8(message.sliced(sizeof(request)));
        switch (DecoderHelperHook(request.hook)) {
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
        case DecoderHelperHook::None:
            break;
        }
        const PictureLoad load =
            loadPictureFrom(fd, path, QSize(request.width, request.height), PictureFit(request.fit));
        const int pixels = load.image.isNull() ? -1 : sharedPixels(load.image);
        const bool sent = sendMessage(socket, replyFor(load), pixels);
        if (pixels >= 0)
            ::close(pixels);
        if (!sent)
            return 4;
    }
    return 0;
}

PictureLoad loadPictureInHelper(const QString& path, QSize target, PictureFit fit, DecodePriority priority) {
    const auto hook = DecoderHelperHook(testHook.load());
    // Opened as loadPicture() opens it; the helper checks it is a regular file.
    const int fd = ::open(encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return unreadableLoad(QString::fromLocal8Bit(std::strerror(errno)));
    HelperPool& helpers = pool();
    Helper* helper = helpers.take(priority);
    if (!helper->running() && !helper->start()) {
        helpers.give(helper);
        return loadPictureFrom(fd, path, target, fit);
    }
    const PictureLoad load = helper->decode(fd, path, target, fit, hook);
    // One that ended is started again at once, so that the next picture finds it warm.
    if (!helper->running())
        helper->start();
    helpers.give(helper);
    return load;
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

int decoderHelperCount() {
    static const int count = [] {
        cpu_set_t cpus;
        CPU_ZERO(&cpus);
        const int cores = ::sched_getaffinity(0, sizeof(cpus), &cpus) == 0
                              ? CPU_COUNT(&cpus)
                              : int(std::max(1u, std::thread::hardware_concurrency()));
        const long pages = ::sysconf(_SC_PHYS_PAGES);
        const long pageSize = ::sysconf(_SC_PAGESIZE);
        const qint64 memory = pages > 0 && pageSize > 0 ? qint64(pages) * pageSize : qint64(8) << 30;
        const qint64 byMemory = memory / std::max<qint64>(1, pictureMemoryBudget());
        return int(std::clamp<qint64>(std::min<qint64>(cores - 1, byMemory), 2, 8));
    }();
    return count;
}

bool decoderHelperInstalled() {
    return ::access(helperPath().constData(), X_OK) == 0;
}

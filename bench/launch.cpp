// Starts one program and reports how long it took to its first frame and its peak memory:
// "NANOSECONDS MAXRSS_KB STATUS".
//
//   pictosort_bench_launch LOG FOLDER PROGRAM [ARGUMENTS...]
//
// The program is given the write end of a pipe and its number in PICTOSORT_FIRST_FRAME_FD; once its first frame
// is out it writes the time of CLOCK_MONOTONIC there (src/app/first_frame.h), and the time reported runs from
// the spawn to that moment. What the program does while it ends (saving its settings, tearing its windows
// down) is not start-up. A program that writes nothing is timed to its end.
//
// The benchmark starts its measured programs through this small process because Linux counts a child's peak
// memory from the address space it was forked from: started straight from the benchmark, which holds a
// whole main window, every child would report at least the benchmark's own size. From here the floor is
// this program's megabyte, the same for both programs compared. A child still running after 60 s is killed.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {
volatile pid_t child = 0;

void onAlarm(int) {
    if (child > 0)
        ::kill(child, SIGKILL);
}

long long nowNs() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}
// Where the measured program finds the pipe for its first-frame time.
constexpr int firstFrameFd = 3;
} // namespace

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s LOG FOLDER PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, argv[1], O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addchdir_np(&actions, argv[2]);
    int frame[2] = {-1, -1};
    if (::pipe2(frame, O_CLOEXEC) != 0) {
        std::perror("pipe2");
        return 1;
    }
    // dup2 clears close-on-exec on the copy, so only the child's descriptor 3 stays open across the exec.
    posix_spawn_file_actions_adddup2(&actions, frame[1], firstFrameFd);
    ::setenv("PICTOSORT_FIRST_FRAME_FD", std::to_string(firstFrameFd).c_str(), 1);

    struct sigaction action {};
    action.sa_handler = onAlarm;
    ::sigaction(SIGALRM, &action, nullptr);

    const long long start = nowNs();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[3], &actions, nullptr, argv + 3, environ);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s: errno %d\n", argv[3], spawned);
        return 1;
    }
    child = pid;
    ::close(frame[1]);
    ::alarm(60);
    int status = 0;
    rusage usage{};
    pid_t waited;
    do
        waited = ::wait4(pid, &status, 0, &usage);
    while (waited < 0 && errno == EINTR);
    long long end = nowNs();
    ::alarm(0);
    if (waited != pid)
        return 1;
    char report[32] = {};
    const ssize_t got = ::read(frame[0], report, sizeof report - 1);
    if (got > 0) {
        char* rest = nullptr;
        const long long frameAt = std::strtoll(report, &rest, 10);
        if (rest != report && frameAt > start && frameAt <= end)
            end = frameAt;
    }
    const int outcome = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::printf("%lld %ld %d\n", end - start, usage.ru_maxrss, outcome);
    return 0;
}

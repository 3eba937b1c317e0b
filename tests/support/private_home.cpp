// A test process run by hand gets a home of its own, as ctest gives each test one (pictosort_add_test): HOME,
// the XDG folders, the runtime folder and TMPDIR point into a fresh folder made before main() and removed when the
// process ends. So a test that forgets to isolate itself (a window without a history folder of its own, a program
// started with the test's environment) writes into that folder, never into the user's settings, undo history or
// trash, and leaves nothing in /tmp. Under ctest PICTOSORT_TEST_HOME is set already and nothing is changed: the
// check that runs after the tests then finds what was written.

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const char HomeVariable[] = "PICTOSORT_TEST_HOME";
/// The process that made the folder, and removes it: a test that runs itself again with exec() (into a namespace)
/// keeps its process id and finds the folder it made.
const char OwnerVariable[] = "PICTOSORT_TEST_HOME_OWNER";

int removeEntry(const char* path, const struct stat*, int, FTW*) {
    std::remove(path);
    return 0;
}

class PrivateHome {
public:
    PrivateHome() {
        const std::string pid = std::to_string(::getpid());
        const char* home = std::getenv(HomeVariable);
        const char* owner = std::getenv(OwnerVariable);
        if (home) {
            if (owner && pid == owner)
                m_root = std::string(home).substr(0, std::string(home).rfind('/'));
            return;
        }
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/pictosort-test-home-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            return;
        m_root = pattern;
        const std::string privateHome = m_root + "/home";
        const std::string runtime = m_root + "/runtime";
        const std::string temporary = m_root + "/tmp";
        ::mkdir(privateHome.c_str(), 0700);
        ::mkdir(runtime.c_str(), 0700);
        ::mkdir(temporary.c_str(), 0700);
        ::setenv(HomeVariable, privateHome.c_str(), 1);
        ::setenv(OwnerVariable, pid.c_str(), 1);
        ::setenv("HOME", privateHome.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (privateHome + "/.config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (privateHome + "/.local/share").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (privateHome + "/.local/state").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (privateHome + "/.cache").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        ::setenv("TMPDIR", temporary.c_str(), 1);
    }
    ~PrivateHome() {
        // Depth first, without following links or entering another file system a test left mounted.
        if (!m_root.empty())
            ::nftw(m_root.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS | FTW_MOUNT);
    }
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

private:
    std::string m_root;
};

const PrivateHome privateHome;
} // namespace

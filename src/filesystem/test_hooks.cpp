#include "filesystem/test_hooks.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

namespace {

/// A callback that any thread may set and call. Calls take a copy under the mutex and run it without: a
/// callback that blocks (a test holding a copy at its checkpoint) never keeps another thread from setting a
/// hook, and one that sets hooks itself does not deadlock.
template <typename... Args> class Callback {
public:
    void set(std::function<void(Args...)> function) {
        auto held = function ? std::make_shared<const std::function<void(Args...)>>(std::move(function)) : nullptr;
        std::lock_guard<std::mutex> guard(m_mutex);
        m_function = std::move(held);
        m_isSet = m_function != nullptr;
    }

    void call(Args... args) {
        // Unset is the common case, on every copy and every step: no lock taken then.
        if (!m_isSet.load(std::memory_order_acquire))
            return;
        std::shared_ptr<const std::function<void(Args...)>> function;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            function = m_function;
        }
        if (function)
            (*function)(args...);
    }

private:
    std::mutex m_mutex;
    std::shared_ptr<const std::function<void(Args...)>> m_function;
    std::atomic<bool> m_isSet{false};
};

// Each behind a function, so it is made on first use whatever the order of static initialisation.

Callback<>& moveCheckpoint() {
    static Callback<> callback;
    return callback;
}

Callback<>& copyCheckpoint() {
    static Callback<> callback;
    return callback;
}

Callback<ReplaceCheckpoint>& replaceCheckpoint() {
    static Callback<ReplaceCheckpoint> callback;
    return callback;
}

Callback<HistoryCheckpoint, int>& historyCheckpoint() {
    static Callback<HistoryCheckpoint, int> callback;
    return callback;
}

Callback<const QString&>& afterBackgroundDecode() {
    static Callback<const QString&> callback;
    return callback;
}

std::atomic<qint64> writeDelay{0};
std::atomic<qint64> clockAhead{0};
std::atomic<bool> unnamedFiles{true};
std::atomic<int> filingWait{-1};

std::atomic<bool>& messagesAbort() {
    static std::atomic<bool> abort{qEnvironmentVariableIsSet("PICTOSORT_TEST")};
    return abort;
}

} // namespace

void setMoveCheckpointForTest(std::function<void()> checkpoint) {
    moveCheckpoint().set(std::move(checkpoint));
}

void callMoveCheckpoint() {
    moveCheckpoint().call();
}

void setCopyCheckpointForTest(std::function<void()> checkpoint) {
    copyCheckpoint().set(std::move(checkpoint));
}

void callCopyCheckpoint() {
    copyCheckpoint().call();
}

void setReplaceCheckpointForTest(std::function<void(ReplaceCheckpoint)> checkpoint) {
    replaceCheckpoint().set(std::move(checkpoint));
}

void callReplaceCheckpoint(ReplaceCheckpoint point) {
    replaceCheckpoint().call(point);
}

void setWriteDelayForTest(qint64 microseconds) {
    writeDelay = qMax<qint64>(0, microseconds);
}

qint64 writeDelayForTest() {
    return writeDelay.load(std::memory_order_relaxed);
}

void setClockAheadForTest(qint64 seconds) {
    clockAhead = seconds;
}

qint64 clockAheadForTest() {
    return clockAhead.load();
}

void setUnnamedFilesForTest(bool allowed) {
    unnamedFiles = allowed;
}

bool unnamedFilesAllowed() {
    return unnamedFiles.load();
}

void setHistoryCheckpointForTest(std::function<void(HistoryCheckpoint, int)> checkpoint) {
    historyCheckpoint().set(std::move(checkpoint));
}

void callHistoryCheckpoint(HistoryCheckpoint point, int fileIndex) {
    historyCheckpoint().call(point, fileIndex);
}

void setFilingWaitForTest(int milliseconds) {
    filingWait = milliseconds < 0 ? -1 : milliseconds;
}

int filingWaitForTest() {
    return filingWait.load();
}

void setAfterBackgroundDecodeForTest(std::function<void(const QString&)> hook) {
    afterBackgroundDecode().set(std::move(hook));
}

void callAfterBackgroundDecode(const QString& path) {
    afterBackgroundDecode().call(path);
}

void setUnscriptedMessagesAbortForTest(bool abort) {
    messagesAbort() = abort;
}

bool unscriptedMessagesAbort() {
    return messagesAbort().load();
}

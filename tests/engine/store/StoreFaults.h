#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace engine::testing {

/// A disk that is full for this process while the object lives: no file may grow past `bytes`
/// (writes that would fail with EFBIG, as on a full disk they fail with ENOSPC).
class ScopedFullDisk {
public:
    explicit ScopedFullDisk(rlim_t bytes = 0) {
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFullDisk() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        signal(SIGXFSZ, previousHandler_);
    }
    ScopedFullDisk(const ScopedFullDisk&) = delete;
    ScopedFullDisk& operator=(const ScopedFullDisk&) = delete;

private:
    rlimit previous_{};
    sighandler_t previousHandler_ = SIG_DFL;
};

/// A folder the process cannot write while the object lives. Root ignores the mode bits, so a root
/// process also takes the identity of "nobody" for the time being.
class ScopedReadOnlyFolder {
public:
    explicit ScopedReadOnlyFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
        chmod(folder_.c_str(), 0555);
        if (geteuid() == 0) {
            asRoot_ = true;
            [[maybe_unused]] const int groupSet = setegid(kNobody);
            [[maybe_unused]] const int userSet = seteuid(kNobody);
        }
    }
    ~ScopedReadOnlyFolder() {
        if (asRoot_) {
            [[maybe_unused]] const int userBack = seteuid(0);
            [[maybe_unused]] const int groupBack = setegid(0);
        }
        chmod(folder_.c_str(), 0755);
    }
    ScopedReadOnlyFolder(const ScopedReadOnlyFolder&) = delete;
    ScopedReadOnlyFolder& operator=(const ScopedReadOnlyFolder&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    std::filesystem::path folder_;
    bool asRoot_ = false;
};

/// A small filesystem of its own at `folder` while the object lives: full once `bytes` are used, as a
/// real disk is. Needs the right to mount (root); `mounted()` says whether it could.
class ScopedSmallDisk {
public:
    ScopedSmallDisk(std::filesystem::path folder, std::size_t bytes) : folder_(std::move(folder)) {
        std::filesystem::create_directories(folder_);
        const std::string options = "size=" + std::to_string(bytes);
        mounted_ = mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~ScopedSmallDisk() {
        if (mounted_)
            umount2(folder_.c_str(), MNT_DETACH);
    }
    ScopedSmallDisk(const ScopedSmallDisk&) = delete;
    ScopedSmallDisk& operator=(const ScopedSmallDisk&) = delete;

    bool mounted() const { return mounted_; }

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
};

/// How a body run by `RunWithin` ended.
enum class Outcome { Passed, Failed, Hung };

/// Runs `body` in a child process and waits at most `limit` for it: a call that blocks for ever (an open
/// of a pipe) is then a failed test, not a test run that never ends. The body's expectations count.
inline Outcome RunWithin(std::chrono::milliseconds limit, const std::function<void()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        body();
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return Outcome::Hung;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Outcome::Passed : Outcome::Failed;
}

}  // namespace engine::testing

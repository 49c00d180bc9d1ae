#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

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

}  // namespace engine::testing

/*
 * Checks an address, records it and, when launching is on, hands it to a child process running the
 * opener program. `OpenUrl` returns without waiting for that child; its id stays in `children_`
 * until `Update`, `Shutdown` or a later launch finds it ended and reaps it.
 */
#include "engine/platform/DesktopUrlOpener.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

namespace engine::platform {

DesktopUrlOpener::DesktopUrlOpener(std::string program, bool launch, const Log* log)
    : program_(std::move(program)), launch_(launch), log_(log) {}

bool DesktopUrlOpener::IsOpenableUrl(std::string_view url) {
    std::string lower(url.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::size_t hostStart = 0;
    if (lower.starts_with("https://"))
        hostStart = 8;
    else if (lower.starts_with("http://"))
        hostStart = 7;
    else
        return false;
    if (hostStart >= url.size() || url[hostStart] == '/')
        return false;
    // The byte is compared unsigned, as a signed char would make UTF-8 bytes negative and refuse
    // them as control characters.
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f;
    });
}

bool DesktopUrlOpener::OpenUrl(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        ++refused_;
        if (log_)
            log_->Warning("open url: refused '" + std::string(url) +
                          "' (only http and https addresses open)");
        return false;
    }
    opened_.emplace_back(url);
    if (!launch_)
        return true;
    ReapChildren(false);
    // Everything the child needs is built before the fork: between fork and exec only
    // async-signal-safe calls are allowed (the mobile-ads worker thread may hold a lock).
    std::string argument(url);
    char* argv[] = {program_.data(), argument.data(), nullptr};
    const pid_t child = ::fork();
    if (child == 0) {
        ::execvp(argv[0], argv);
        ::_exit(127);
    }
    if (child < 0) {
        if (log_)
            log_->Warning("open url: cannot start " + program_);
        return false;
    }
    // True means only that the fork worked: a program that cannot be run ends the child with 127,
    // and that status is not read.
    children_.push_back(child);
    return true;
}

void DesktopUrlOpener::ReapChildren(bool wait) {
    std::erase_if(children_, [wait](int child) {
        int status = 0;
        // With WNOHANG a running child gives 0 and stays listed; an ended one gives its own id,
        // and an error also drops the entry.
        const pid_t done = ::waitpid(child, &status, wait ? 0 : WNOHANG);
        return done == child || done < 0;
    });
}

void DesktopUrlOpener::WaitForLaunched() {
    ReapChildren(true);
}

void DesktopUrlOpener::Update(float realDeltaSeconds) {
    (void)realDeltaSeconds;
    if (!children_.empty())
        ReapChildren(false);
}

void DesktopUrlOpener::Shutdown() {
    ReapChildren(false);
}

}  // namespace engine::platform

#pragma once

#include <string>
#include <vector>

#include "engine/platform/UrlOpener.h"

namespace engine {
class Log;
}

namespace engine::platform {

/// Opens http(s) addresses with the desktop's opener (xdg-open), started with fork and exec: the address
/// is one argument, never shell text. The child is reaped when it ends. With `launch` off the addresses are
/// only recorded (tests, headless runs).
class DesktopUrlOpener final : public UrlOpener {
public:
    explicit DesktopUrlOpener(std::string program = "xdg-open", bool launch = false,
                              const Log* log = nullptr);

    bool OpenUrl(std::string_view url) override;
    void Update(float realDeltaSeconds) override;
    void Shutdown() override;

    /// Addresses accepted so far, in order (also when not launched).
    const std::vector<std::string>& openedUrls() const { return opened_; }
    /// Addresses refused so far.
    int refusedCount() const { return refused_; }
    /// Blocks until every started opener has ended (tests; the game never waits for the browser).
    void WaitForLaunched();

    /// Whether `url` is an address the opener may open: http:// or https:// (any case), a host, no control
    /// characters or blanks.
    static bool IsOpenableUrl(std::string_view url);

private:
    void ReapChildren(bool wait);

    std::string program_;
    bool launch_;
    const Log* log_;
    std::vector<std::string> opened_;
    std::vector<int> children_;
    int refused_ = 0;
};

}  // namespace engine::platform

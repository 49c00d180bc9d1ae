#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// The runtime's log. The game switches it off at start-up; `--verbose` keeps it on.
/// Errors of the runtime itself (load failures) go to the sink whatever the switch says.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    Log();
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    /// Whether lines are written: switched on, or kept on by `SetVerbose`.
    bool enabled() const { return enabled_ || verbose_; }
    /// Keeps the log on whatever `SetEnabled` says later (the app's `--verbose`).
    void SetVerbose(bool verbose) { verbose_ = verbose; }
    /// Replaces where lines go (stderr by default).
    void SetSink(Sink sink) { sink_ = std::move(sink); }

    void Info(std::string_view line) const { Write(LogLevel::Info, line); }
    void Warning(std::string_view line) const { Write(LogLevel::Warning, line); }
    void Error(std::string_view line) const { Write(LogLevel::Error, line); }
    /// Written even while the log is switched off.
    void Always(LogLevel level, std::string_view line) const;

private:
    void Write(LogLevel level, std::string_view line) const;
    bool enabled_ = true;
    bool verbose_ = false;
    Sink sink_;
};

}  // namespace engine

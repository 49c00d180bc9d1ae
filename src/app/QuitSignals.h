#pragma once

#include <csignal>

namespace app {

/// While one is alive, SIGINT and SIGTERM ask the game to quit at the end of the frame (so the journals
/// are written and the store is closed) instead of killing it at once; a second signal of the same kind
/// kills as before, for a quit that hangs. The handlers in place before are back when it goes.
class QuitSignals {
public:
    QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;
    ~QuitSignals();

    /// The signal that asked to quit since this scope began, or 0.
    static int received();

private:
    struct sigaction previousInterrupt_ {};
    struct sigaction previousTerminate_ {};
};

}  // namespace app

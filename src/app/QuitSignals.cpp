#include "app/QuitSignals.h"

#include <atomic>

namespace app {

namespace {

std::atomic<int> receivedSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

extern "C" void NoteQuitSignal(int signal) {
    receivedSignal.store(signal);
}

void Catch(int signal, struct sigaction* previous) {
    struct sigaction action {};
    action.sa_handler = NoteQuitSignal;
    sigemptyset(&action.sa_mask);
    // The handler is reset once it ran: the second signal takes the default way out.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(signal, &action, previous);
}

}  // namespace

QuitSignals::QuitSignals() {
    receivedSignal.store(0);
    Catch(SIGINT, &previousInterrupt_);
    Catch(SIGTERM, &previousTerminate_);
}

QuitSignals::~QuitSignals() {
    sigaction(SIGINT, &previousInterrupt_, nullptr);
    sigaction(SIGTERM, &previousTerminate_, nullptr);
}

int QuitSignals::received() {
    return receivedSignal.load();
}

}  // namespace app

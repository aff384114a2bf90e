#include "QuitSignals.h"

#include <csignal>
#include <initializer_list>

namespace quit_signals {
namespace {

volatile std::sig_atomic_t s_received = 0;

void noteQuit(int /*signal*/) {
    s_received = 1;
}

}  // namespace

void install() {
    struct sigaction action {};
    action.sa_handler = noteQuit;
    sigemptyset(&action.sa_mask);
    // Restarted: a read or a wait under way goes on, and the loop sees the flag at its next
    // frame.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGHUP, SIGQUIT}) {
        sigaction(signal, &action, nullptr);
    }
}

bool wasReceived() {
    return s_received != 0;
}

}  // namespace quit_signals

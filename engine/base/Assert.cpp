#include "engine/base/Assert.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

// Straight to standard error, not through the log: the log's sink may be what broke.
void printAndAbort(const char* condition, const char* message, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: assert failed: %s\n  %s\n", file, line, condition, message);
    std::fflush(stderr);
    std::abort();
}

std::atomic<AssertHandler> g_handler{&printAndAbort};

}  // namespace

AssertHandler setAssertHandler(AssertHandler handler) {
    return g_handler.exchange(handler != nullptr ? handler : &printAndAbort);
}

void reportFailedAssert(const char* condition, const char* message, const char* file, int line) {
    g_handler.load()(condition, message, file, line);
}

}  // namespace engine

#include "AlsaMessages.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"

#include <dlfcn.h>

#include <cstdarg>
#include <string>

namespace {

// libasound's snd_lib_error_handler_t, declared here so that building needs no ALSA headers.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* format, ...);
using SetErrorHandler = int (*)(AlsaErrorHandler handler);

__attribute__((format(printf, 5, 6))) void toLog(const char* /*file*/, int /*line*/,
                                                 const char* function, int /*err*/,
                                                 const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string message = engine::formatV(format, args);
    va_end(args);
    engine::log("ALSA: %s: %s", function != nullptr ? function : "?", message.c_str());
}

}  // namespace

namespace alsa_messages {

bool routeToLog() {
    // Kept loaded for the life of the process: the handler is libasound's own global, and
    // SDL's driver opens the same library by the same name later.
    void* library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) {
        return false;
    }
    auto* set = reinterpret_cast<SetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
    return set != nullptr && set(&toLog) == 0;
}

}  // namespace alsa_messages

#pragma once

#include "engine/io/HttpClient.h"

#include <string>

namespace engine {

/// Why `request` cannot be sent (no address, not http or https, a timeout under a second, a
/// size or redirect limit out of range), or empty when it can. Checked on the caller's side
/// by every HttpClient, so a mistake comes back as a clear error and never as a transfer
/// without a limit that could hang for ever.
std::string whyRequestRefused(const HttpRequest& request);

}  // namespace engine

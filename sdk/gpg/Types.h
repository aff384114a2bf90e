#pragma once

#include <cstdint>

namespace gpg {

/// Which authorisation action the SDK reports on.
enum class AuthOperation : int32_t { SignIn = 1, SignOut = 2 };

/// Outcome of an authorisation action; positive values are successes.
enum class AuthStatus : int32_t {
    Valid = 1,
    ErrorInternal = -1,
    ErrorNotAuthorized = -2,
    ErrorCanceled = -3,
    ErrorTimeout = -4,
};

/// Outcome of one of the SDK's screens; positive values are successes.
enum class UIStatus : int32_t {
    Valid = 1,
    ErrorInternal = -1,
    ErrorNotAuthorized = -2,
    ErrorCanceled = -3,
};

/// True when `status` is a success.
inline bool IsSuccess(AuthStatus status) {
    return static_cast<int32_t>(status) > 0;
}

/// True when `status` is a success.
inline bool IsSuccess(UIStatus status) {
    return static_cast<int32_t>(status) > 0;
}

/// Readable name of `status` for log lines ("Valid", "ErrorCanceled", ...).
const char* toString(AuthStatus status);

/// Readable name of `status` for log lines.
const char* toString(UIStatus status);

}  // namespace gpg

/*
 * Turns status values into fixed text with static lifetime, so callers must not free it.
 */
#include "sdk/gpg/Types.h"

namespace gpg {

const char* toString(AuthStatus status) {
    switch (status) {
    case AuthStatus::Valid:
        return "Valid";
    case AuthStatus::ErrorInternal:
        return "ErrorInternal";
    case AuthStatus::ErrorNotAuthorized:
        return "ErrorNotAuthorized";
    case AuthStatus::ErrorCanceled:
        return "ErrorCanceled";
    case AuthStatus::ErrorTimeout:
        return "ErrorTimeout";
    }
    // Reached by a value outside the enumerators, such as a cast 0; with no default case,
    // compilers can warn about an unhandled enumerator.
    return "Unknown";
}

const char* toString(UIStatus status) {
    switch (status) {
    case UIStatus::Valid:
        return "Valid";
    case UIStatus::ErrorInternal:
        return "ErrorInternal";
    case UIStatus::ErrorNotAuthorized:
        return "ErrorNotAuthorized";
    case UIStatus::ErrorCanceled:
        return "ErrorCanceled";
    }
    // A cast -4 ends here, though AuthStatus names it ErrorTimeout.
    return "Unknown";
}

}  // namespace gpg

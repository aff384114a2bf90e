#pragma once

// Programmer mistakes are asserted with a message that says the fix, and the code after
// the assert still fails safely, because builds without asserts take that path instead:
//
//     ENGINE_ASSERT(child->getParent() == nullptr,
//                   "Node::addChild: the child already has a parent; remove it from there first");
//     if (child->getParent() != nullptr) {
//         return;
//     }
//
// Builds without NDEBUG (the test trees) check each condition and hand a failed one to the
// assert handler, which by default prints it and aborts. Builds with NDEBUG (play, package,
// bench) evaluate nothing.

namespace engine {

/// True in builds that check ENGINE_ASSERT conditions.
#ifdef NDEBUG
inline constexpr bool kAssertsEnabled = false;
#else
inline constexpr bool kAssertsEnabled = true;
#endif

/// Receives a failed assert: the condition as written, its message, and where it stands.
using AssertHandler = void (*)(const char* condition, const char* message, const char* file,
                               int line);

/// Installs `handler` for every thread (null: the default, which prints the message and
/// aborts) and returns the one it replaces. A handler that returns lets the code go on
/// down its safe path; tests use that to check both the assert and the path.
AssertHandler setAssertHandler(AssertHandler handler);

/// Hands a failed assert to the current handler; ENGINE_ASSERT calls it.
void reportFailedAssert(const char* condition, const char* message, const char* file, int line);

}  // namespace engine

#ifdef NDEBUG
// Not evaluated, but still names its variables, so none of them reads as unused.
#define ENGINE_ASSERT(condition, message) static_cast<void>(sizeof((condition) ? 1 : 0))
#else
#define ENGINE_ASSERT(condition, message) \
    ((condition) ? static_cast<void>(0)   \
                 : ::engine::reportFailedAssert(#condition, message, __FILE__, __LINE__))
#endif

#pragma once

#include "engine/base/Assert.h"

#include <string>
#include <vector>

namespace testsupport {

/// While it lives, a failed ENGINE_ASSERT is written down instead of aborting, and the code
/// goes on down its safe path, the one builds without asserts take. So one test checks both
/// that a mistake is caught, with a message that names the fix, and that what follows it
/// fails safely. One at a time; the asserts it catches must fail on the test's thread or
/// while the test waits for the thread they fail on.
class AssertRecorder {
public:
    AssertRecorder() : m_previous(engine::setAssertHandler(&record)) { current() = this; }
    ~AssertRecorder() {
        current() = nullptr;
        engine::setAssertHandler(m_previous);
    }
    AssertRecorder(const AssertRecorder&) = delete;
    AssertRecorder& operator=(const AssertRecorder&) = delete;

    /// The messages of the asserts that failed, oldest first; always empty in a build
    /// without asserts.
    const std::vector<std::string>& messages() const { return m_messages; }

    /// What messages() must hold: `expected` where asserts are checked, nothing elsewhere.
    static std::vector<std::string> whereChecked(std::vector<std::string> expected) {
        return engine::kAssertsEnabled ? expected : std::vector<std::string>{};
    }

private:
    static AssertRecorder*& current() {
        static AssertRecorder* recorder = nullptr;
        return recorder;
    }
    static void record(const char* /*condition*/, const char* message, const char* /*file*/,
                       int /*line*/) {
        if (AssertRecorder* recorder = current()) {
            recorder->m_messages.push_back(message);
        }
    }

    engine::AssertHandler m_previous;
    std::vector<std::string> m_messages;
};

}  // namespace testsupport

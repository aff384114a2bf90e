// Silence is a setting of the device: a headless host asks for it, and a driver chosen in
// the environment (SDL's disk driver, to hear the music in a test) still wins.

#include "engine/sdl/MixerDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using engine::MixerDevice;

namespace {

// SDL_AUDIODRIVER set (or unset, for null) while it lives; put back as it was after.
class DriverInEnvironment {
public:
    explicit DriverInEnvironment(const char* driver) {
        if (const char* now = std::getenv(kName)) {
            m_was = now;
        }
        if (driver != nullptr) {
            setenv(kName, driver, 1);
        } else {
            unsetenv(kName);
        }
    }
    ~DriverInEnvironment() {
        if (m_was) {
            setenv(kName, m_was->c_str(), 1);
        } else {
            unsetenv(kName);
        }
    }
    DriverInEnvironment(const DriverInEnvironment&) = delete;
    DriverInEnvironment& operator=(const DriverInEnvironment&) = delete;

private:
    static constexpr const char* kName = "SDL_AUDIODRIVER";
    std::optional<std::string> m_was;
};

TEST(MixerDevice, OpensNothingWhenSilentUnlessTheEnvironmentChoosesADriver) {
    struct Case {
        const char* environment;
        bool silent;
        bool opensNothing;
    };
    const Case cases[] = {
        {nullptr, true, true},  {nullptr, false, false}, {"disk", true, false},
        {"disk", false, false}, {"dummy", false, true},  {"dummy", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.environment != nullptr ? c.environment : "(no driver)") +
                     (c.silent ? ", silent" : ""));
        DriverInEnvironment driver(c.environment);
        MixerDevice::Settings settings;
        settings.silent = c.silent;
        EXPECT_EQ(MixerDevice::opensNothing(settings), c.opensNothing);
    }
}

TEST(MixerDevice, ASilentDeviceStaysClosedAndSaysSo) {
    DriverInEnvironment driver(nullptr);
    MixerDevice device;
    MixerDevice::Settings settings;
    settings.silent = true;
    std::string error;
    EXPECT_EQ(device.open(settings, error), MixerDevice::OpenResult::Silent);
    EXPECT_FALSE(device.isOpen());
    EXPECT_EQ(error, "");
}

}  // namespace

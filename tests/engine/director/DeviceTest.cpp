// The engine's opener of web pages where there is a desktop to show them: SDL hands the
// address to xdg-open in a process of its own and calls that a success even when there is
// no xdg-open or no display, so the engine looks first and says what is missing.

#include "engine/director/Device.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using engine::Device;

// Sets environment variables for one test and puts them back after it.
class Environment {
public:
    void set(const char* name, const char* value) {
        m_saved.emplace_back(name, saved(name));
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~Environment() {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }

private:
    static std::optional<std::string> saved(const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

class OpenUrlOnTheDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        m_env.set("SDL_VIDEODRIVER", nullptr);  // not the dummy driver: a desktop
        Device::setHeadless(false);
        // An xdg-open that writes down the address it was given.
        const std::string opener = m_dir.write(
            "bin/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > \"" + m_dir.file("opened") + "\"\n");
        ::chmod(opener.c_str(), 0755);
    }
    void TearDown() override { Device::setHeadless(false); }

    std::string opened(std::chrono::seconds wait) const {
        const auto until = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < until) {
            std::ifstream in(m_dir.file("opened"));
            if (in.good()) {
                return std::string((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return "(nothing)";
    }

    testsupport::TempDir m_dir;
    Environment m_env;
};

TEST_F(OpenUrlOnTheDesktop, WithoutAnOpenerOrADisplayNothingIsClaimedOpened) {
    const struct {
        const char* what;
        bool opener;
        const char* display;
        const char* missing;
    } cases[] = {
        {"no xdg-open", false, ":0", "no xdg-open"},
        {"no display", true, nullptr, "no display"},
        {"an empty display", true, "", "no display"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_env.set("PATH", (c.opener ? m_dir.file("bin") : m_dir.file("nothing-here")).c_str());
        m_env.set("DISPLAY", c.display);
        m_env.set("WAYLAND_DISPLAY", nullptr);
        testsupport::LogCapture log;
        EXPECT_FALSE(Device::openURL("https://brimble.example.org/"));
        EXPECT_EQ(log.countContaining({"cannot open https://brimble.example.org/", c.missing}), 1u);
    }
    EXPECT_EQ(opened(std::chrono::seconds(0)), "(nothing)");
}

TEST_F(OpenUrlOnTheDesktop, WithBothTheAddressGoesToXdgOpen) {
    for (const char* display : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        SCOPED_TRACE(display);
        std::remove(m_dir.file("opened").c_str());
        m_env.set("PATH", m_dir.file("bin").c_str());
        m_env.set("DISPLAY", nullptr);
        m_env.set("WAYLAND_DISPLAY", nullptr);
        m_env.set(display, ":7");
        EXPECT_TRUE(Device::openURL("https://brimble.example.org/?a=1&b=2"));
        EXPECT_EQ(opened(std::chrono::seconds(10)), "https://brimble.example.org/?a=1&b=2");
    }
}

}  // namespace

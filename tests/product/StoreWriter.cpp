// One of two processes sharing a settings store: sets its own keys while the other sets
// theirs, reads each value back at once, then waits to see all of the other's.
//   usage: store_writer DIR NAME OTHER COUNT
// Exit 0 when everything read back as written; otherwise a line on standard error says what
// went wrong (a failed set shows as a log line of the store).

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: store_writer DIR NAME OTHER COUNT\n");
        return 2;
    }
    const std::string name = argv[2];
    const std::string other = argv[3];
    const int count = std::atoi(argv[4]);

    std::mutex mutex;
    std::vector<std::string> logged;
    engine::setLogSink([&](const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex);
        logged.push_back(line);
    });
    auto fail = [&](const std::string& why) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), why.c_str());
        for (const std::string& line : logged) {
            std::fprintf(stderr, "  log: %s\n", line.c_str());
        }
        return 1;
    };

    engine::FileUtils::getInstance()->setWritablePath(std::string(argv[1]) + "/");
    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (!store->isPersistent()) {
        return fail("the store fell back to memory");
    }
    const std::string done = name + "-done";
    for (int i = 0; i < count; ++i) {
        const std::string key = name + "-" + std::to_string(i);
        store->setIntegerForKey(key.c_str(), i);
        store->setStringForKey("last-writer", name + " " + std::to_string(i));
        if (store->getIntegerForKey(key.c_str(), -1) != i) {
            return fail("read back a different value for " + key);
        }
    }
    store->setBoolForKey(done.c_str(), true);

    const std::string otherDone = other + "-done";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!store->getBoolForKey(otherDone.c_str(), false)) {
        if (std::chrono::steady_clock::now() > deadline) {
            return fail("never saw " + other + " finish");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (int i = 0; i < count; ++i) {
        const std::string key = other + "-" + std::to_string(i);
        if (store->getIntegerForKey(key.c_str(), -1) != i) {
            return fail("lost " + key);
        }
    }
    engine::UserDefault::destroyInstance();
    if (!logged.empty()) {
        return fail("the store complained");
    }
    std::printf("%s ok\n", name.c_str());
    return 0;
}

// Helper for the crash test: keeps setting ever larger values in the store and reports each
// value on standard output once both of its sets have returned, until it is killed.
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"

#include <string>
#include <unistd.h>

#include "UserDefaultWriterText.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    engine::FileUtils::getInstance()->setWritablePath(argv[1]);
    engine::UserDefault* store = engine::UserDefault::getInstance();
    for (int value = store->getIntegerForKey("counter", 0) + 1;; ++value) {
        store->setIntegerForKey("counter", value);
        store->setStringForKey("text", writerTextFor(value));
        std::string line = std::to_string(value) + "\n";
        if (write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
            return 1;
        }
    }
}

// Helper for the crash test: keeps setting ever larger values in the store and reports each
// value on standard output once both of its sets have returned, until it is killed.
#include "UserDefaultWriterText.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"

#include <unistd.h>

#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    engine::FileUtils::getInstance()->setWritablePath(argv[1]);
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // An earlier writer may have been killed between its two sets; bring the text in step
    // first, so the store always holds the text of the counter or of the one before.
    int counter = store->getIntegerForKey("counter", 0);
    if (counter > 0 && store->getStringForKey("text") != writerTextFor(counter)) {
        store->setStringForKey("text", writerTextFor(counter));
    }
    for (int value = counter + 1;; ++value) {
        store->setIntegerForKey("counter", value);
        store->setStringForKey("text", writerTextFor(value));
        std::string line = std::to_string(value) + "\n";
        if (write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
            return 1;
        }
    }
}

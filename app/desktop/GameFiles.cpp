/*
 * Decides from a file's name alone whether the game made it, without looking at the disk.
 * isGamesFile() first strips the ending of an unfinished write, then isMadeByTheGame() tries the
 * fixed names and one matcher for each patterned kind. The answer permits deletion, both in a
 * reset and when open() clears leftovers, so the matchers check the whole name and not just its
 * start.
 */
#include "GameFiles.h"

#include "DataFolder.h"

#include <algorithm>
#include <cctype>

namespace {

// Empty text is not a number, which rejects names with nothing where digits belong, such as
// "window.txt.tmp.".
bool isDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(const std::string& text, const std::string& suffix) {
    // The length test comes first because the subtraction is unsigned and would wrap for a shorter
    // text.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// "UserDefault.sqlite", its journals, and stores moved aside as damaged
// ("UserDefault.sqlite.broken-20240101-120000[-2]", with their journals).
bool isStoreFile(std::string name) {
    const std::string store = "UserDefault.sqlite";
    if (!startsWith(name, store)) {
        return false;
    }
    name.erase(0, store.size());
    // Taken off before the rest is judged, so a journal follows its store:
    // ".broken-20240101-120000-2-wal" loses "-wal" and leaves only digits and dashes after the
    // prefix.
    for (const char* journal : {"-wal", "-shm", "-journal"}) {
        if (endsWith(name, journal)) {
            name.erase(name.size() - std::string(journal).size());
            break;
        }
    }
    // Nothing left means the live store or one of its journals.
    if (name.empty()) {
        return true;
    }
    const std::string broken = ".broken-";
    if (!startsWith(name, broken) || name.size() == broken.size()) {
        return false;
    }
    return std::all_of(name.begin() + static_cast<long>(broken.size()), name.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0 || c == '-'; });
}

// "<profile id>_<width>_<height>.jpg", as the avatar cache names its pictures.
bool isAvatarFile(const std::string& name) {
    if (!endsWith(name, ".jpg")) {
        return false;
    }
    const std::string stem = name.substr(0, name.size() - 4);
    const size_t last = stem.rfind('_');
    if (last == std::string::npos || last == 0) {
        return false;
    }
    // Searched from the right because the id may hold underscores itself: "a_b_50_60.jpg" splits
    // into "a_b", 50 and 60. The test for `last == 0` above keeps `last - 1` from wrapping.
    const size_t middle = stem.rfind('_', last - 1);
    if (middle == std::string::npos || middle == 0) {
        return false;
    }
    const std::string id = stem.substr(0, middle);
    return isDigits(stem.substr(middle + 1, last - middle - 1)) &&
           isDigits(stem.substr(last + 1)) &&
           std::all_of(id.begin(), id.end(), [](unsigned char c) {
               return std::isalnum(c) != 0 || c == '_' || c == '-';
           });
}

bool isKitDemoPicture(const std::string& name) {
    const std::string prefix = "kit-demo-";
    // The last condition asks for at least one character between prefix and ending, so
    // "kit-demo-.png" is refused.
    if (!startsWith(name, prefix) || !endsWith(name, ".png") || name.size() <= prefix.size() + 4) {
        return false;
    }
    return std::all_of(
        name.begin() + static_cast<long>(prefix.size()), name.end() - 4,
        [](unsigned char c) { return std::islower(c) != 0 || std::isdigit(c) != 0 || c == '-'; });
}

// A score card the share button saved here, where no pictures folder was found:
// "brimble-score-<score>[-<n>].png", or its part written under ".brimble-score-<pid>.png".
bool isScoreCard(const std::string& name) {
    const std::string prefix = name.rfind('.', 0) == 0 ? ".brimble-score-" : "brimble-score-";
    if (!startsWith(name, prefix) || !endsWith(name, ".png")) {
        return false;
    }
    const std::string numbers = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    // "brimble-score-120-2.png" leaves "120-2", which splits into 120 and 2. The dotted form takes
    // a single number, so a dash there is refused.
    const size_t dash = numbers.find('-');
    if (dash == std::string::npos) {
        return isDigits(numbers);
    }
    return prefix[0] != '.' && isDigits(numbers.substr(0, dash)) &&
           isDigits(numbers.substr(dash + 1));
}

// A new kind of file the game writes has to be added here, or a reset will keep it and leave the
// folder standing.
bool isMadeByTheGame(const std::string& name) {
    return isStoreFile(name) || name == DataFolder::kWindowPlacement ||
           name == "gpg-leaderboards.txt" || name == "gpg-leaderboards.txt.lock" ||
           isAvatarFile(name) || name == "facebookshare.jpg" || name == "facebookmessage.jpg" ||
           isKitDemoPicture(name) || isScoreCard(name) || name == ".brimble-data" ||
           (startsWith(name, ".brimble-write-test-") &&
            isDigits(name.substr(std::string(".brimble-write-test-").size())));
}

}  // namespace

bool GameFiles::isGamesFile(const std::string& name) {
    // A write in progress is "<name>.tmp.<pid>" beside its file.
    const size_t temporary = name.rfind(".tmp.");
    // "window.txt.tmp.4321" is judged as "window.txt" and accepted, while "notes.txt.tmp.12" is
    // judged as "notes.txt" and refused. The 5 is the length of ".tmp.".
    if (temporary != std::string::npos && temporary > 0 && isDigits(name.substr(temporary + 5))) {
        return isMadeByTheGame(name.substr(0, temporary));
    }
    return isMadeByTheGame(name);
}

// libbrimble.so shows the programs that load it its entry points, the engine as a host drives
// it and the game's host interface, and keeps the rest to itself: every name it shows is one
// more the dynamic loader may have to look up at start, and a class of the game's it shows
// is one a host could play the game through from outside. Read from its dynamic symbol table with
// nm. Nor does it ask the loader for the libraries it opens when first needed (readelf's list of
// those it needs), which would load them and all they bring at every start.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// The lines `command` prints.
std::vector<std::string> linesOf(const std::string& command) {
    std::vector<std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return lines;
    }
    char line[4096];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        lines.emplace_back(line);
    }
    pclose(pipe);
    return lines;
}

/// The names libbrimble.so defines in its dynamic symbol table, demangled.
std::set<std::string> exportedNames() {
    std::set<std::string> names;
    for (const std::string& text :
         linesOf("nm -D --defined-only --demangle '" BRIMBLE_LIBRARY_PATH "' 2>/dev/null")) {
        // "VALUE TYPE NAME": the name is the rest of the line, spaces and all.
        const size_t type = text.find(' ');
        const size_t name = type == std::string::npos ? type : text.find(' ', type + 1);
        if (name != std::string::npos) {
            names.insert(text.substr(name + 1, text.find_last_not_of('\n') - name));
        }
    }
    return names;
}

bool anyStartsWith(const std::set<std::string>& names, const std::string& prefix) {
    for (const std::string& name : names) {
        if (name.rfind(prefix, 0) == 0) {
            return true;
        }
    }
    return false;
}

// The classes of the game's rules, its screens and their frame: one a header of
// src/gameplay, src/screens and src/shell, named after it.
std::vector<std::string> gameClasses() {
    std::vector<std::string> classes;
    const std::string source = std::getenv("BRIMBLE_SOURCE_DIR");
    for (const char* folder : {"src/gameplay", "src/screens", "src/shell"}) {
        for (const auto& entry : std::filesystem::directory_iterator(source + "/" + folder)) {
            if (entry.path().extension() == ".h") {
                classes.push_back(entry.path().stem().string());
            }
        }
    }
    return classes;
}

TEST(LibraryExports, TheEntryPointsAndTheHostsClassesOnly) {
    const std::set<std::string> names = exportedNames();
    ASSERT_FALSE(names.empty()) << "nm read nothing from " BRIMBLE_LIBRARY_PATH;
    for (const char* entry : {"brimble_main", "JNI_OnLoad",
                              "Java_com_vesk_android_plugin_GooglePlayServicesUtil_signIn"}) {
        EXPECT_EQ(names.count(entry), 1u) << entry;
    }
    for (const char* used : {"engine::Director::getInstance()", "engine::Application::run()",
                             "GameHost::start()", "GameHost::describe()"}) {
        EXPECT_EQ(names.count(used), 1u) << "the desktop host calls " << used;
    }
    // Inside the library alone: storage, drawing, text, SQL, the services' helpers.
    for (const char* hidden :
         {"engine::Renderer::", "engine::TextureHandle::", "engine::FontCache::",
          "engine::AudioEngine::", "engine::HttpClient::", "sql::", "Sqlite3Helper::",
          "FacebookHelper::", "vesk::StringUtil::", "User::"}) {
        EXPECT_FALSE(anyStartsWith(names, hidden)) << hidden << "... is shown";
    }
}

// No class of the game's rules or screens, nor its services: a host asks GameHost.
TEST(LibraryExports, NoClassOfTheGameButItsHostInterface) {
    const std::set<std::string> names = exportedNames();
    ASSERT_FALSE(names.empty()) << "nm read nothing from " BRIMBLE_LIBRARY_PATH;
    std::vector<std::string> classes = gameClasses();
    ASSERT_GT(classes.size(), 20u) << "the game's headers were not found";
    for (const char* more : {"AndroidMain", "DBHelper", "SoundManager", "GameApplication"}) {
        classes.emplace_back(more);
    }
    for (const std::string& name : classes) {
        EXPECT_FALSE(anyStartsWith(names, name + "::")) << name << "::... is shown";
        EXPECT_EQ(names.count("typeinfo for " + name), 0u) << name << "'s type is shown";
        EXPECT_EQ(names.count("vtable for " + name), 0u) << name << "'s vtable is shown";
    }
}

TEST(LibraryExports, TheLibrariesOpenedWhenFirstNeededAreNotLoadedAtTheStart) {
    std::string needed;
    for (const std::string& line : linesOf("readelf -d '" BRIMBLE_LIBRARY_PATH "' 2>/dev/null")) {
        if (line.find("(NEEDED)") != std::string::npos) {
            needed += line;
        }
    }
    ASSERT_NE(needed.find("libSDL2-2.0.so"), std::string::npos)
        << "readelf read no needed library from " BRIMBLE_LIBRARY_PATH;
    for (const char* opened : {"libSDL2_mixer", "libSDL2_image", "libcurl"}) {
        EXPECT_EQ(needed.find(opened), std::string::npos) << opened << " in:\n" << needed;
    }
}

}  // namespace

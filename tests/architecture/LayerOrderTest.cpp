// Reads every #include of the tree and holds it to the layer order of docs/architecture.md:
// a file includes its own layer and the layers below it; the few arrows that point back up
// are kept on purpose, each with its reason (Layers.h); SDL's headers stay in the backend.

#include "IncludeGraph.h"
#include "Layers.h"
#include "SeamRules.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using architecture::BackArrow;
using architecture::Include;

// Top-level folders whose includes are read, relative to the source root. Every layer in
// layerOrder() lies in one of them, so a new top-level folder has to be added here as well as
// there before its includes are held to the order.
const std::vector<std::string> kFolders = {"engine", "sdk", "src", "app", "tests", "bench", "fuzz"};
// Where the build's include directories let a name be found, in the order they are tried.
const std::vector<std::string> kSearchRoots = {"", "src", "tests", "app/desktop", "app/common"};

// An unset variable gives an empty string, since a std::string must not be built from a null
// pointer. Tests that need the real tree therefore have to check that they read something.
std::string sourceDir() {
    const char* dir = std::getenv("BRIMBLE_SOURCE_DIR");
    return dir != nullptr ? dir : "";
}

std::vector<Include> treeIncludes() {
    std::vector<Include> includes = architecture::readIncludes(sourceDir(), kFolders, kSearchRoots);
    for (Include& include : includes) {
        // Made by the build from its template, with the build's settings in it.
        if (include.resolved.empty() && include.name == "GameConfig.h") {
            include.resolved = "src/GameConfig.h.in";
        }
    }
    return includes;
}

// Drops the reasons and keeps the (file, layer reached) pairs that findBackArrows matches against.
// A file may appear more than once, as engine/scene/Node.cpp does for engine/action and
// engine/director, since each pair excuses a single layer.
std::vector<std::pair<std::string, std::string>> keptPairs() {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const architecture::KeptBackArrow& kept : architecture::keptBackArrows()) {
        pairs.emplace_back(kept.file, kept.layer);
    }
    return pairs;
}

std::string describe(const std::vector<BackArrow>& arrows) {
    std::ostringstream out;
    for (const BackArrow& arrow : arrows) {
        out << "  " << arrow.include.file << ":" << arrow.include.line << ": #include \""
            << arrow.include.name << "\" reaches up from " << arrow.fromLayer << " to "
            << arrow.toLayer << "\n";
    }
    return out.str();
}

// A file that cannot be opened gives an empty string rather than an error, so a caller that
// depends on the contents has to test for emptiness first.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first word of each line of the first code block after `heading` in `markdown`.
std::vector<std::string> firstWordsOfBlockAfter(const std::string& markdown,
                                                const std::string& heading) {
    std::vector<std::string> words;
    std::istringstream in(markdown);
    std::string line;
    bool seenHeading = false;
    bool inBlock = false;
    while (std::getline(in, line)) {
        if (!seenHeading) {
            // The heading must equal the whole line; a longer line that merely contains it does
            // not count. Until it is met this branch takes each line, so code blocks earlier in
            // the document are passed over.
            seenHeading = line == heading;
        } else if (line.rfind("```", 0) == 0) {
            // The first fence after the heading opens the block and the second ends the search, so
            // later blocks add nothing. A fence with a language tag counts too, as only the start
            // of the line is tested.
            if (inBlock) {
                break;
            }
            inBlock = true;
        } else if (inBlock) {
            std::istringstream fields(line);
            std::string word;
            // A blank line yields no word and is skipped. Text after the first word is ignored,
            // which leaves room for a description beside each layer.
            if (fields >> word) {
                words.push_back(word);
            }
        }
    }
    return words;
}

TEST(LayerOrder, EveryIncludePointsDownTheOrder) {
    const std::vector<Include> includes = treeIncludes();
    // With no includes read, the expectation below would hold without having tested anything, so
    // the test stops here. The number is a floor that shows the tree was read, not a count to keep
    // up to date.
    ASSERT_GT(includes.size(), 1000u) << "the tree was not found at " << sourceDir();
    const std::vector<BackArrow> arrows =
        architecture::findBackArrows(includes, architecture::layerOrder(), keptPairs());
    EXPECT_TRUE(arrows.empty())
        << "These includes point up the layer order of docs/architecture.md. Include only "
           "your own layer and the ones below it (move the code, or pass what it needs "
           "down); if an arrow must stay, add it with its reason to keptBackArrows() in "
           "tests/architecture/Layers.h and to the document:\n"
        << describe(arrows);
}

// Runs the search with nothing excused, so the arrows that are kept on purpose appear in the
// result. An entry must match by both file and layer. One whose include has gone would otherwise
// linger and excuse the same arrow if it came back.
TEST(LayerOrder, EveryKeptBackArrowIsStillThere) {
    const std::vector<BackArrow> all =
        architecture::findBackArrows(treeIncludes(), architecture::layerOrder(), {});
    for (const architecture::KeptBackArrow& kept : architecture::keptBackArrows()) {
        const bool used = std::any_of(all.begin(), all.end(), [&kept](const BackArrow& arrow) {
            return arrow.include.file == kept.file && arrow.toLayer == kept.layer;
        });
        EXPECT_TRUE(used) << kept.file << " no longer reaches up to " << kept.layer
                          << ": remove it from keptBackArrows() and from docs/architecture.md";
    }
}

// Files in no layer are not judged by the order check, so a folder left out of layerOrder() would
// go unnoticed there. The tests, bench and fuzz folders need no such check, because each is a
// layer as a whole.
TEST(LayerOrder, EverySourceFileBelongsToALayer) {
    for (const std::string& file :
         architecture::listSources(sourceDir(), {"engine", "sdk", "src", "app"})) {
        EXPECT_FALSE(architecture::layerOf(file, architecture::layerOrder()).empty())
            << file << " is in no layer: add its folder to layerOrder() in "
            << "tests/architecture/Layers.h and to docs/architecture.md, in its place";
    }
}

// The includes by a thin host of one of the game's layers other than its host interface.
std::vector<Include> gameReachedPastTheInterface(const std::vector<Include>& includes) {
    const std::vector<std::string>& order = architecture::layerOrder();
    const std::vector<std::string>& hosts = architecture::thinHosts();
    const std::vector<std::string>& open = architecture::gameLayersOpenToHosts();
    std::vector<Include> found;
    for (const Include& include : includes) {
        const std::string from = architecture::layerOf(include.file, order);
        const std::string to = architecture::layerOf(include.resolved, order);
        // The file's layer has to equal a listed host, which leaves out app/kit-demo because
        // thinHosts() does not name it.
        const bool host = std::find(hosts.begin(), hosts.end(), from) != hosts.end();
        // From app/common, an include that lands in src/screens is collected, while one in
        // src/host is not because it is in the open list. Engine and library headers fail the src/
        // test and pass.
        if (host && to.rfind("src/", 0) == 0 &&
            std::find(open.begin(), open.end(), to) == open.end()) {
            found.push_back(include);
        }
    }
    return found;
}

// ADD_FAILURE does not end the test, so one run reports each offending include, and an empty
// result is a pass.
TEST(LayerOrder, TheHostsReachTheGameThroughItsHostInterfaceAlone) {
    for (const Include& include : gameReachedPastTheInterface(treeIncludes())) {
        ADD_FAILURE() << include.file << ":" << include.line << ": #include \"" << include.name
                      << "\": a host asks the game through src/host (GameHost) alone; add "
                         "what it needs there";
    }
}

// The checker compares bare paths, so the reason of each allowance is dropped here.
std::vector<std::string> allowedSdlUsers() {
    std::vector<std::string> files;
    for (const architecture::Allowance& allowance : architecture::sdlUsersOutsideTheBackend()) {
        files.push_back(allowance.file);
    }
    return files;
}

TEST(LayerOrder, OnlyTheBackendIncludesSdl) {
    for (const Include& include :
         architecture::sdlIncludesOutsideTheBackend(treeIncludes(), allowedSdlUsers())) {
        ADD_FAILURE() << include.file << ":" << include.line << ": #include <" << include.name
                      << ">: SDL is the backend's (engine/sdl); call a backend header instead";
    }
}

// The exemption for tests is narrower than the one for SDL's headers: only tests under
// tests/engine/sdl/ may include these.
TEST(LayerOrder, OnlyTheBackendReachesItsPrivateParts) {
    for (const Include& include :
         architecture::backendInternalsReachedFromOutside(treeIncludes())) {
        ADD_FAILURE() << include.file << ":" << include.line << ": #include \"" << include.name
                      << "\": engine/sdl/internal/ is the backend's own; use its public headers";
    }
}

// The seam: a header outside the backend's private parts names no SDL type, function or
// constant, so a file that includes the backend's headers needs no SDL of its own.
TEST(LayerOrder, NoHeaderOutsideTheBackendsPrivatePartsNamesSdl) {
    for (const std::string& file :
         architecture::listSources(sourceDir(), {"engine", "sdk", "src", "app"})) {
        // The private folder may name SDL, and a .cpp file is not part of the seam, so both are
        // passed over. The backend's public headers directly in engine/sdl/ are still checked.
        if (file.rfind(architecture::kBackendInternals, 0) == 0 ||
            file.substr(file.size() - 2) != ".h") {
            continue;
        }
        const std::vector<std::string> names =
            architecture::sdlNamesIn(readFile(sourceDir() + "/" + file));
        // The message is built only when the expectation fails, so names.front() is not called on
        // an empty list.
        EXPECT_TRUE(names.empty()) << file << " names " << names.front()
                                   << ": keep SDL behind the backend's Impl "
                                      "(engine/sdl/internal/) and speak engine types here";
    }
}

TEST(LayerOrder, TheDocumentListsTheSameOrderAndEveryKeptArrow) {
    const std::string document = readFile(sourceDir() + "/docs/architecture.md");
    ASSERT_FALSE(document.empty()) << "docs/architecture.md not found";
    // The lists are compared element by element, so a layer that is missing, extra or out of place
    // in the document fails, as does a misspelt one.
    EXPECT_EQ(firstWordsOfBlockAfter(document, "## Layers, lowest first"),
              architecture::layerOrder());
    for (const architecture::KeptBackArrow& kept : architecture::keptBackArrows()) {
        EXPECT_NE(document.find(kept.file), std::string::npos)
            << kept.file << " keeps a back-arrow that docs/architecture.md does not name";
    }
}

// The checker itself, on a small tree of its own.
class IncludeGraphTree : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each one starts with a TempDir of its own.
    testsupport::TempDir tree;
    // A short order keeps these cases independent of changes to layerOrder(). Its positions
    // matter: an arrow is reported when the layer reached stands later in the list than the file's
    // own.
    const std::vector<std::string> order = {"engine/base", "engine/sdl", "engine/director",
                                            "src/shell"};
};

TEST_F(IncludeGraphTree, NamesTheFileAndLineOfAnIncludeUpTheOrder) {
    tree.write("engine/base/Log.h", "#pragma once\n");
    tree.write("engine/director/View.h", "#pragma once\n#include \"engine/base/Log.h\"\n");
    tree.write(
        "engine/sdl/Window.h",
        "#pragma once\n\n#include \"engine/base/Log.h\"\n  #  include \"engine/director/View.h\"\n"
        "#include <vector>\n");
    const std::vector<BackArrow> arrows = architecture::findBackArrows(
        architecture::readIncludes(tree.path(), {"engine"}, {""}), order, {});
    ASSERT_EQ(arrows.size(), 1u) << describe(arrows);
    EXPECT_EQ(arrows[0].include.file, "engine/sdl/Window.h");
    EXPECT_EQ(arrows[0].include.line, 4);
    EXPECT_EQ(arrows[0].fromLayer, "engine/sdl");
    EXPECT_EQ(arrows[0].toLayer, "engine/director");
}

// Sneaky.cpp reaches src/shell by a path relative to its own folder. Plain.cpp names
// shell/GameParams.h, which exists neither beside it nor under the root, so it is found only
// through the search root "src".
TEST_F(IncludeGraphTree, FollowsRelativePathsAndOtherIncludeRoots) {
    tree.write("src/shell/GameParams.h", "#pragma once\n");
    tree.write("engine/base/Sneaky.cpp", "#include \"../../src/shell/GameParams.h\"\n");
    tree.write("engine/sdl/Plain.cpp", "#include \"shell/GameParams.h\"\n");
    const std::vector<BackArrow> arrows = architecture::findBackArrows(
        architecture::readIncludes(tree.path(), {"engine", "src"}, {"", "src"}), order, {});
    ASSERT_EQ(arrows.size(), 2u) << describe(arrows);
    EXPECT_EQ(arrows[0].include.file, "engine/base/Sneaky.cpp");
    EXPECT_EQ(arrows[1].include.file, "engine/sdl/Plain.cpp");
    EXPECT_EQ(arrows[1].toLayer, "src/shell");
}

TEST_F(IncludeGraphTree, LeavesOutKeptArrowsAndNamesOutsideTheTree) {
    tree.write("engine/director/View.h", "#pragma once\n");
    tree.write("engine/sdl/Window.cpp",
               "#include \"engine/director/View.h\"\n#include <SDL.h>\n#include \"missing.h\"\n");
    // All three includes are returned, though only View.h resolves. SDL.h and missing.h keep an
    // empty path, which is why neither counts as an arrow below.
    const std::vector<Include> includes = architecture::readIncludes(tree.path(), {"engine"}, {""});
    ASSERT_EQ(includes.size(), 3u);
    EXPECT_EQ(includes[1].resolved, "");
    EXPECT_TRUE(includes[1].angled);
    EXPECT_TRUE(architecture::findBackArrows(includes, order,
                                             {{"engine/sdl/Window.cpp", "engine/director"}})
                    .empty());
    EXPECT_EQ(
        architecture::findBackArrows(includes, order, {{"engine/sdl/Window.cpp", "engine/base"}})
            .size(),
        1u)
        << "a kept arrow covers only the layer it names";
}

// A layer matches on whole folder names: src/shellfish begins with the letters of src/shell but
// falls to src. A layer may also be a single file, as the GameConfig.h.in entry shows.
TEST(IncludeGraph, LayerIsTheLongestFolderHoldingTheFile) {
    const std::vector<std::string> layers = {"src", "src/shell", "src/GameConfig.h.in"};
    EXPECT_EQ(architecture::layerOf("src/shell/GameParams.h", layers), "src/shell");
    EXPECT_EQ(architecture::layerOf("src/shellfish/A.h", layers), "src");
    EXPECT_EQ(architecture::layerOf("src/GameConfig.h.in", layers), "src/GameConfig.h.in");
    EXPECT_EQ(architecture::layerOf("engine/base/Log.h", layers), "");
}

// Five files include SDL and two are reported. Window.cpp is in the backend, Icon.cpp is in the
// allowed list and WindowTest.cpp is under tests/. Main.cpp shows that the SDL2/ spelling counts
// too.
TEST_F(IncludeGraphTree, SdlOutsideTheBackendIsNamedButTheTestsAndAllowedFilesMayUseIt) {
    tree.write("engine/sdl/Window.cpp", "#include <SDL.h>\n");
    tree.write("engine/scene/Sprite.cpp", "#include <SDL_render.h>\n");
    tree.write("src/launch/Main.cpp", "#include <SDL2/SDL.h>\n#include <vector>\n");
    tree.write("app/desktop/Icon.cpp", "#include <SDL.h>\n");
    tree.write("tests/engine/WindowTest.cpp", "#include <SDL.h>\n");
    const std::vector<Include> found = architecture::sdlIncludesOutsideTheBackend(
        architecture::readIncludes(tree.path(), {"engine", "src", "app", "tests"}, {""}),
        {"app/desktop/Icon.cpp"});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].file, "engine/scene/Sprite.cpp");
    EXPECT_EQ(found[1].file, "src/launch/Main.cpp");
}

// All four .cpp files include the same private header. Renderer.cpp and the test under
// tests/engine/sdl/ may do so; the scene's source and its test may not.
TEST_F(IncludeGraphTree, TheBackendsPrivatePartsAreReachedOnlyFromInsideIt) {
    tree.write("engine/sdl/internal/RendererImpl.h", "#pragma once\n");
    tree.write("engine/sdl/Renderer.cpp", "#include \"engine/sdl/internal/RendererImpl.h\"\n");
    tree.write("engine/scene/Sprite.cpp", "#include \"engine/sdl/internal/RendererImpl.h\"\n");
    tree.write("tests/engine/sdl/RendererTest.cpp",
               "#include \"engine/sdl/internal/RendererImpl.h\"\n");
    tree.write("tests/engine/scene/SpriteTest.cpp",
               "#include \"engine/sdl/internal/RendererImpl.h\"\n");
    const std::vector<Include> found = architecture::backendInternalsReachedFromOutside(
        architecture::readIncludes(tree.path(), {"engine", "tests"}, {""}));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].file, "engine/scene/Sprite.cpp");
    EXPECT_EQ(found[1].file, "tests/engine/scene/SpriteTest.cpp");
}

// Uses the real layer lists, so these paths must stay valid layers there. Summary.cpp shows that a
// relative path is caught by where it lands, and main.cpp that only its second include is at
// fault, the first being the host interface.
TEST_F(IncludeGraphTree, AHostIncludingTheGamePastItsInterfaceIsNamedButTheKitDemoMayShowTheKit) {
    tree.write("src/gameplay/GameLayer.h", "#pragma once\n");
    tree.write("src/screens/TableLayer.h", "#pragma once\n");
    tree.write("src/host/GameHost.h", "#pragma once\n");
    tree.write("app/desktop/main.cpp",
               "#include \"host/GameHost.h\"\n#include \"gameplay/GameLayer.h\"\n");
    tree.write("app/common/Summary.cpp", "#include \"../../src/screens/TableLayer.h\"\n");
    tree.write("app/kit-demo/KitDemoScene.cpp", "#include \"screens/TableLayer.h\"\n");
    const std::vector<Include> found = gameReachedPastTheInterface(
        architecture::readIncludes(tree.path(), {"src", "app"}, {"", "src"}));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].file, "app/common/Summary.cpp");
    EXPECT_EQ(found[1].file, "app/desktop/main.cpp");
    EXPECT_EQ(found[1].line, 2);
}

// SDL_Texture occurs twice but is listed once, at its first place. MY_SDL_SIZE is left out because
// a name has to begin with a prefix, not just contain it.
TEST(SeamRules, SdlNamesAreFoundInCodeButNotInCommentsOrStrings) {
    const std::string header =
        "// an SDL_Window in a comment\n"
        "/* SDL_Renderer, spread\n over lines */\n"
        "struct SDL_Texture;\n"
        "typedef struct _TTF_Font TTF_Font;\n"
        "const char* kDriver = \"SDL_AUDIODRIVER\";\n"
        "void draw(SDL_Texture* texture, int MY_SDL_SIZE);\n"
        "Mix_Chunk* chunk();\n";
    EXPECT_EQ(architecture::sdlNamesIn(header),
              (std::vector<std::string>{"SDL_Texture", "_TTF_Font", "TTF_Font", "Mix_Chunk"}));
    // Prefixes are matched by case, so the member sdl_ is no SDL name.
    EXPECT_TRUE(architecture::sdlNamesIn("struct Window { int sdl_ = 0; };\n").empty());
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tk {
namespace {

// Where each layer lives, as paths under src/. A file belongs to the layer of its longest matching
// prefix, so a few files can be taken out of a folder by naming them. Moving a layer to a folder of
// its own changes this table and nothing else.
enum class Layer { Base, Game, Dump, Render, Sdl, App, Web, Unknown };

struct Place {
    std::string_view prefix;
    Layer layer;
};

constexpr Place kPlaces[] = {
    // Below the game, knowing nothing of it.
    {"engine/", Layer::Base},
    {"platform/", Layer::Base},
    // The game: one layer of subsystems.
    {"core/", Layer::Game},
    {"traffic/", Layer::Game},
    {"economy/", Layer::Game},
    {"boosters/", Layer::Game},
    {"world/", Layer::Game},
    {"analytics/", Layer::Game},
    {"debug/", Layer::Game},
    {"content/", Layer::Game},
    // Above the game.
    {"dump/", Layer::Dump},
    {"render/", Layer::Render},
    {"app/", Layer::App},
    // Taken out of app/ by its longer prefix.
    {"app/sdl/", Layer::Sdl},
    {"web/", Layer::Web},
};

// System headers that tie a file to one backend.
struct Backend {
    std::string_view prefix;
    Layer home;
};

constexpr Backend kBackends[] = {
    {"SDL", Layer::Sdl},
    {"imgui", Layer::Sdl},
    {"backends/imgui", Layer::Sdl},
    {"emscripten", Layer::Web},
};

const char* Name(Layer layer) {
    switch (layer) {
        case Layer::Base:
            return "engine/platform";
        case Layer::Game:
            return "the game";
        case Layer::Dump:
            return "the state dump";
        case Layer::Render:
            return "the renderer";
        case Layer::Sdl:
            return "the SDL code";
        case Layer::App:
            return "app";
        case Layer::Web:
            return "web";
        case Layer::Unknown:
            break;
    }
    return "an unknown folder";
}

Layer LayerOf(std::string_view path) {
    Layer best = Layer::Unknown;
    size_t bestLength = 0;
    for (const Place& place : kPlaces) {
        if (path.starts_with(place.prefix) && place.prefix.size() > bestLength) {
            best = place.layer;
            bestLength = place.prefix.size();
        }
    }
    return best;
}

// Which layers a layer may not include. The game's folders are one layer of subsystems that may
// include each other; what is not listed here is allowed.
bool Forbidden(Layer from, Layer to) {
    switch (from) {
        case Layer::Base:
            return to != Layer::Base;
        case Layer::Game:
            return to == Layer::Dump || to == Layer::Render || to == Layer::Sdl || to == Layer::App ||
                   to == Layer::Web;
        // The dump reads the game for whoever prints it: the simulator, the window and the page.
        case Layer::Dump:
            return to != Layer::Base && to != Layer::Game && to != Layer::Dump;
        // The renderer draws what it is given: it knows the engine's components, not the game.
        case Layer::Render:
            return to != Layer::Base && to != Layer::Render;
        // The page links the renderer and the dump, not the desktop app.
        case Layer::Web:
            return to == Layer::Sdl || to == Layer::App;
        default:
            return false;
    }
}

struct Include {
    std::string target;
    bool system = false;  // <...> rather than "..."
    int line = 0;
};

std::vector<Include> IncludesOf(std::string_view text) {
    std::vector<Include> found;
    int line = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        ++line;
        std::string_view rest = text.substr(start, end - start);
        rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
        if (rest.starts_with("#")) {
            rest.remove_prefix(1);
            rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
            if (rest.starts_with("include")) {
                rest.remove_prefix(7);
                rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
                const char close = rest.starts_with('<') ? '>' : rest.starts_with('"') ? '"' : 0;
                const size_t last = close ? rest.find(close, 1) : std::string_view::npos;
                if (last != std::string_view::npos)
                    found.push_back({std::string(rest.substr(1, last - 1)), close == '>', line});
            }
        }
        start = end + 1;
    }
    return found;
}

// Every include that crosses a boundary, as "file:line: what" lines. `files` maps paths under src/
// to their text.
std::vector<std::string> Violations(const std::map<std::string, std::string>& files) {
    std::vector<std::string> problems;
    for (const auto& [path, text] : files) {
        const Layer from = LayerOf(path);
        for (const Include& include : IncludesOf(text)) {
            const std::string where = path + ":" + std::to_string(include.line) + ": ";
            if (include.system) {
                for (const Backend& backend : kBackends) {
                    if (include.target.starts_with(backend.prefix) && from != backend.home)
                        problems.push_back(where + Name(from) + " includes <" + include.target +
                                           ">, which only " + Name(backend.home) + " may");
                }
                continue;
            }
            const Layer to = LayerOf(include.target);
            if (to == Layer::Unknown)
                problems.push_back(where + "includes \"" + include.target +
                                   "\", which is in no known folder");
            else if (Forbidden(from, to))
                problems.push_back(where + Name(from) + " includes " + Name(to) + " (\"" + include.target +
                                   "\")");
        }
    }
    return problems;
}

std::map<std::string, std::string> ReadSources(const std::filesystem::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const auto extension = entry.path().extension();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().lexically_relative(root).generic_string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

TEST(IncludeBoundaryTest, TheSourcesKeepTheirLayers) {
    const auto files = ReadSources(std::filesystem::path(TK_SOURCE_DIR) / "src");
    ASSERT_GT(files.size(), 100u) << "the sources were not found";
    std::string report;
    for (const std::string& problem : Violations(files)) report += problem + "\n";
    EXPECT_TRUE(report.empty()) << report;
}

// Each rule on a file of one line, so that a checker which stopped seeing a kind of include fails
// here rather than passing on a tree that happens to be clean.
TEST(IncludeBoundaryTest, EachRuleCatchesItsCrossing) {
    struct Case {
        const char* path;
        const char* text;
        bool crosses;
    };
    const Case cases[] = {
        {"engine/A.cpp", "#include \"platform/Log.h\"", false},
        {"engine/A.cpp", "#include \"core/GameManager.h\"", true},
        {"platform/A.cpp", "#include \"content/Game.h\"", true},
        {"platform/A.cpp", "  #  include \"app/Program.h\"", true},
        {"engine/A.h", "#include \"web/WebApp.h\"", true},
        {"engine/A.h", "#include \"render/DrawList.h\"", true},
        {"traffic/A.cpp", "#include \"economy/Currency.h\"\n#include \"engine/World.h\"", false},
        {"content/A.cpp", "#include \"app/StateDump.h\"", true},
        {"core/A.cpp", "#include \"dump/StateDump.h\"", true},
        {"dump/StateDump.cpp", "#include \"content/Game.h\"\n#include \"engine/World.h\"", false},
        {"dump/StateDump.cpp", "#include \"render/DrawList.h\"", true},
        {"dump/StateDump.cpp", "#include \"app/HeadlessRunner.h\"", true},
        {"world/A.cpp", "#include \"render/DrawList.h\"", true},
        {"boosters/A.cpp", "#include \"web/WebPage.h\"", true},
        {"economy/A.cpp", "#include <SDL.h>", true},
        {"debug/A.cpp", "#include <emscripten.h>", true},
        {"render/Painter.cpp", "#include \"engine/GameObject.h\"\n#include <glm/glm.hpp>", false},
        {"render/Painter.cpp", "#include \"content/Palette.h\"", true},
        {"render/Painter.cpp", "#include <SDL.h>", true},
        {"render/Painter.cpp", "#include <imgui.h>", true},
        {"render/Painter.cpp", "#include <emscripten.h>", true},
        {"render/Painter.cpp", "#include \"app/Program.h\"", true},
        {"render/Painter.cpp", "#include \"web/WebPage.h\"", true},
        {"render/Painter.cpp", "#include \"app/sdl/SdlBackend.h\"", true},
        {"app/sdl/SdlBackend.cpp", "#include <SDL.h>\n#include \"render/DrawList.h\"", false},
        {"app/sdl/DebugPanel.cpp", "#include <imgui.h>\n#include <backends/imgui_impl_sdl.h>", false},
        {"app/Program.cpp", "#include <SDL.h>", true},
        {"app/Program.cpp", "#include \"content/Game.h\"\n#include \"app/sdl/WindowApp.h\"", false},
        {"web/WebApp.cpp", "#include <emscripten/html5.h>\n#include \"render/Painter.h\"", false},
        {"web/WebApp.cpp", "#include \"app/sdl/Input.h\"", true},
        {"web/WebMain.cpp", "#include \"dump/StateDump.h\"", false},
        {"web/WebMain.cpp", "#include \"app/HeadlessRunner.h\"", true},
        {"web/WebApp.cpp", "#include <SDL.h>", true},
        {"core/A.cpp", "#include \"Elsewhere.h\"", true},
        {"core/A.cpp", "// #include \"app/Program.h\" is a comment, not an include", false},
    };
    for (const Case& c : cases) {
        const auto problems = Violations({{c.path, c.text}});
        EXPECT_EQ(!problems.empty(), c.crosses) << c.path << ": " << c.text;
    }
}

}  // namespace
}  // namespace tk

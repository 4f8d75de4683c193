/*
 * Picks the content folder, connects it to a world, and can check the whole folder without running
 * a game. Install hands the world two callbacks that share one ContentLibrary. ValidateAll uses
 * the same building code on a temporary world, so it finds the errors that a real load of those
 * files would report.
 */
#include "engine/content/ContentLoader.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace eng {

namespace fs = std::filesystem;

namespace {

// Resource names of the .json files below `dir`, sorted so reports read the same each run.
std::vector<std::string> NamesUnder(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return names;
    // Drops the folder and the extension but keeps subfolders: "templates/trucks/big.json" below
    // "templates" becomes "trucks/big", the form that LoadTemplate takes.
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            names.push_back(entry.path().lexically_relative(dir).replace_extension().generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

fs::path ContentRoot(std::string_view commandLineDir) {
    if (!commandLineDir.empty()) return fs::path(commandLineDir);
    // A variable that is set but empty counts as not set, and the folder compiled in is used.
    if (const char* env = std::getenv("TRUCK_CONTENT_DIR"); env && *env) return fs::path(env);
    return fs::path(TRUCK_CONTENT_DIR);
}

ContentLoader::ContentLoader(fs::path root) : root_(std::move(root)) {}

void ContentLoader::Install(World& world) const {
    // Both callbacks hold the same library, so scenes and direct resource loads share its built
    // templates; it lives until the world lets go of both.
    auto library = std::make_shared<ContentLibrary>(world, root_);
    world.SetSceneBuilder([library](World&, const std::string& name, std::vector<Object*>& roots, std::string& error) {
        return library->BuildScene(name, roots, error);
    });
    world.SetResourceLoader([library](World&, const std::string& name, std::string& error) { return library->LoadTemplate(name, error); });
}

std::vector<std::string> ContentLoader::ValidateAll() const {
    std::error_code ec;
    if (!fs::is_directory(root_, ec)) return {"no content folder at " + root_.string()};
    World scratch;
    // Declared after the world it refers to, so it is destroyed first.
    ContentLibrary library(scratch, root_);
    std::vector<std::string> errors;
    // A scene that uses a bad template fails with that template's message: report it once.
    auto report = [&errors](std::string e) {
        if (std::find(errors.begin(), errors.end(), e) == errors.end()) errors.push_back(std::move(e));
    };
    for (const std::string& name : NamesUnder(root_ / "templates")) {
        std::string error;
        // A template that fails is not remembered, so each scene using it builds it again and gets
        // the same text, which report then drops.
        if (!library.LoadTemplate(name, error)) report(std::move(error));
    }
    const auto scenes = NamesUnder(root_ / "scenes");
    // A folder with nothing to check is a wrong --content, not a valid one.
    if (scenes.empty()) report("no scenes in " + (root_ / "scenes").string());
    for (const std::string& name : scenes) {
        std::vector<Object*> roots;
        std::string error;
        // Scene roots are detached prototypes that nothing will use here, so they are discarded
        // before the next scene is built.
        if (library.BuildScene(name, roots, error))
            for (Object* r : roots) scratch.DiscardPrototype(r);
        else
            report(std::move(error));
    }
    return errors;
}

}  // namespace eng

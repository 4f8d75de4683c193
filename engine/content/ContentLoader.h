#pragma once
// Scenes and templates from a content folder (format: docs/content-format.md):
//   <root>/scenes/<Name>.json       a scene, loaded by World::LoadScene("Name")
//   <root>/templates/<path>.json    a template, World::LoadResource("path")
//
//   eng::ContentLoader(eng::ContentRoot(dirFromCommandLine)).Install(world);
//   world.LoadSceneNow("MainMenuScene");
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class World;

// The content folder: `commandLineDir` if given, else the environment variable
// TRUCK_CONTENT_DIR, else the "content" folder of the source tree this was built from.
std::filesystem::path ContentRoot(std::string_view commandLineDir = {});

class ContentLoader {
public:
    explicit ContentLoader(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }

    // Makes `world` load its scenes and template resources from the root. Each world gets
    // its own templates, built once and cached by the world; the world keeps what it
    // needs, so this loader may go away first.
    void Install(World& world) const;

    // Builds every scene and template file under the root into a scratch world (no
    // lifecycle runs) and returns one message per bad file; empty when all is well.
    std::vector<std::string> ValidateAll() const;

private:
    std::filesystem::path root_;
};

}  // namespace eng

#pragma once
// One world's view of a content folder: builds its scenes and templates, and knows which
// templates it already built for that world (the world caches them as resources).
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class FileBuilder;
class World;

class ContentLibrary {
public:
    ContentLibrary(World& world, std::filesystem::path root);

    World& world() const { return world_; }
    std::filesystem::path ScenePath(const std::string& name) const;
    std::filesystem::path TemplatePath(const std::string& name) const;
    // How messages name a file: the root folder's name and the path below it.
    std::string DisplayPath(const std::filesystem::path& file) const;

    // The world's scene builder: the scene's roots as detached prototypes, or false and
    // one message.
    bool BuildScene(const std::string& name, std::vector<Object*>& roots, std::string& error);
    // The world's resource loader: a template's prototype, or null and one message.
    Object* LoadTemplate(const std::string& name, std::string& error);

    // A template's prototype, built on first use and handed to the world's cache. Throws
    // FieldError if there is no such template or it would contain itself (the caller
    // knows where it was asked for), ContentError if its file is bad.
    Object* Template(const std::string& name);
    // As Template, for a "@name" reference: a template still being built may be named
    // (a spawner listing its own template), since nothing is copied.
    Object* TemplateForReference(const std::string& name);

    // The name of a template this library built, if `o` is one's prototype.
    std::optional<std::string> TemplateName(const Object* o) const;

private:
    struct InProgress {
        std::string name;
        const FileBuilder* file;
    };
    std::string CycleThrough(const std::string& name) const;

    World& world_;
    std::filesystem::path root_;
    std::vector<InProgress> building_;  // templates being built, outermost first
    std::unordered_map<std::string, Ref<Object>> built_;
};

}  // namespace eng

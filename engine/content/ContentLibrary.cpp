/*
 * Turns scene and template names into files below the content root and has a FileBuilder build
 * each one. Templates are built on first use and remembered, and one template may pull in others
 * while it is being built, so building_ works as a stack that exposes cycles. Template reports
 * problems by throwing; BuildScene and LoadTemplate are the outer edge, where exceptions become a
 * message.
 */
#include "engine/content/ContentLibrary.h"

#include "engine/content/ContentError.h"
#include "engine/content/FileBuilder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// Names come from content and code; none may reach outside the content folder.
void CheckName(const std::string& name, const char* what) {
    // "trucks/big" passes; an empty name, "/big", "../big", "trucks/./big" and any name with a
    // backslash are refused.
    bool ok = !name.empty() && name.front() != '/' && name.find('\\') == std::string::npos;
    for (const auto& part : fs::path(name))
        if (part == ".." || part == ".") ok = false;
    if (!ok) throw FieldError(std::string("bad ") + what + " name \"" + name + "\"");
}

}  // namespace

ContentLibrary::ContentLibrary(World& world, fs::path root) : world_(world), root_(std::move(root)) {}

fs::path ContentLibrary::ScenePath(const std::string& name) const { return root_ / "scenes" / (name + ".json"); }
fs::path ContentLibrary::TemplatePath(const std::string& name) const { return root_ / "templates" / (name + ".json"); }

std::string ContentLibrary::DisplayPath(const fs::path& file) const {
    // With a root of "/game/content/", the file "/game/content/scenes/Main.json" is shown as
    // "content/scenes/Main.json".
    fs::path base = root_.lexically_normal();
    if (base.filename().empty()) base = base.parent_path();  // a trailing separator
    return (base.filename() / file.lexically_relative(base)).generic_string();
}

bool ContentLibrary::BuildScene(const std::string& name, std::vector<Object*>& roots, std::string& error) {
    try {
        CheckName(name, "scene");
        const fs::path file = ScenePath(name);
        if (!fs::is_regular_file(file)) {
            error = "no scene \"" + name + "\" (looked for " + file.string() + ")";
            return false;
        }
        roots = FileBuilder(*this, file, FileBuilder::Kind::Scene).Build();
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

Object* ContentLibrary::LoadTemplate(const std::string& name, std::string& error) {
    try {
        return Template(name);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

// Starts the chain where the repeated name first appears and leaves out the templates before it:
// with a, b and c in progress, asking for b again gives "b" -> "c" -> "b".
std::string ContentLibrary::CycleThrough(const std::string& name) const {
    std::string chain;
    bool inCycle = false;
    for (auto& b : building_) {
        inCycle = inCycle || b.name == name;
        if (inCycle) chain += "\"" + b.name + "\" -> ";
    }
    return "template cycle: " + chain + "\"" + name + "\"";
}

Object* ContentLibrary::Template(const std::string& name) {
    CheckName(name, "template");
    for (auto& b : building_)
        if (b.name == name) throw FieldError(CycleThrough(name));
    // An entry whose object is gone yields null, and the template is then built again and the
    // entry replaced.
    if (auto it = built_.find(name); it != built_.end())
        if (Object* o = it->second.get()) return o;
    const fs::path file = TemplatePath(name);
    if (!fs::is_regular_file(file)) throw FieldError("no template \"" + name + "\" (looked for " + file.string() + ")");

    FileBuilder builder(*this, file, FileBuilder::Kind::Template);
    // The entry points at the local builder, so it must be popped on both the normal and the
    // throwing path before the builder goes out of scope.
    building_.push_back({name, &builder});
    std::vector<Object*> roots;
    try {
        roots = builder.Build();
    } catch (...) {
        building_.pop_back();
        throw;
    }
    building_.pop_back();
    // A template file holds exactly one object, so a successful build has one root.
    Object* root = roots.front();
    built_[name] = root;
    world_.CacheResource(name, root);
    return root;
}

// If the template is in progress but has no root yet, this falls through to Template, which
// reports the cycle.
Object* ContentLibrary::TemplateForReference(const std::string& name) {
    for (auto& b : building_)
        if (b.name == name && b.file->root()) return b.file->root();
    return Template(name);
}

std::optional<std::string> ContentLibrary::TemplateName(const Object* o) const {
    for (auto& [name, ref] : built_)
        if (ref.get() == o) return name;
    return std::nullopt;
}

}  // namespace eng

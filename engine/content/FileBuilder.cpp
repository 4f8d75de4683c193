/*
 * Builds one scene or template file into detached prototype objects. Build parses the JSON,
 * BuildAll and BuildObject create the objects from parent to child, and fields that refer to other
 * objects can be put off with Defer until RunFixes, when the whole tree exists. Nested templates
 * come from the ContentLibrary, which runs another FileBuilder for each file. A FieldError thrown
 * below knows only what is wrong; the callers here add the place and turn it into a ContentError,
 * and on failure the roots made so far are discarded.
 */
#include "engine/content/FileBuilder.h"

#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/PrototypeCopy.h"
#include "engine/core/World.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <iterator>

namespace eng {

namespace {

const std::initializer_list<const char*> kObjectKeys = {"name", "tag", "active", "position", "rotation", "scale", "components", "children"};
// An instance has no "components" key: its components come from the template and are changed
// through "overrides", which a plain object in turn does not accept.
const std::initializer_list<const char*> kInstanceKeys = {"template", "name", "tag", "active", "position", "rotation", "scale", "overrides", "children"};
const std::initializer_list<const char*> kComponentKeys = {"type", "enabled", "fields"};

std::string ObjectWhere(const std::string& path) { return "object \"" + path + "\""; }

std::string JoinPath(const std::string& parent, const std::string& name) { return parent.empty() ? name : parent + "/" + name; }

std::string Got(const Json& j) {
    std::string shown = j.dump();
    // Keeps the quoted value to 40 characters at most: 37 of its own and three dots.
    if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
    return detail::JsonKind(j) + " " + shown;
}

std::string KeyList(std::initializer_list<const char*> keys) {
    std::string all;
    for (const char* k : keys) all += all.empty() ? k : std::string(", ") + k;
    return all;
}

}  // namespace

FileBuilder::FileBuilder(ContentLibrary& library, std::filesystem::path file, Kind kind)
    : library_(library), world_(library.world()), file_(std::move(file)), display_(library.DisplayPath(file_)), kind_(kind) {}

// Does nothing but throw, so code after a failed check can rely on the check having passed.
void FileBuilder::Fail(const std::string& where, const std::string& what) const {
    throw ContentError(display_ + ": " + (where.empty() ? what : where + ": " + what));
}

std::vector<Object*> FileBuilder::Build() {
    // Roots enter roots_ as soon as they are created, so a build that stops halfway still has them
    // here to discard.
    auto discard = [this] {
        for (Object* r : roots_) world_.DiscardPrototype(r);
        roots_.clear();
    };
    try {
        const std::shared_ptr<const Json> doc = Parse();
        BuildAll(*doc);
        RunFixes();
    } catch (const ContentError&) {
        // This message already names its file, which may be a nested template's rather than this
        // one, so it passes through unchanged.
        discard();
        throw;
    } catch (const std::exception& e) {
        discard();
        throw ContentError(display_ + ": " + e.what());
    }
    return roots_;
}

namespace {

// A mission reloads the world scene, and a scene file is seldom changed while the game
// runs: the last scene documents read are kept with their text, and a file whose text is
// the same is not parsed again.
struct ParsedScene {
    std::string path;
    std::string text;
    std::shared_ptr<const Json> doc;
};
// The oldest entry goes first: with A and B kept, parsing C drops A. A hit does not move its
// entry, so the order is that of parsing, not of use.
constexpr size_t kParsedScenesKept = 2;

std::vector<ParsedScene>& ParsedScenes() {
    static std::vector<ParsedScene> scenes;
    return scenes;
}

}  // namespace

std::shared_ptr<const Json> FileBuilder::Parse() const {
    std::ifstream in(file_, std::ios::binary);
    if (!in) throw ContentError(display_ + ": cannot read the file");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<ParsedScene>& kept = ParsedScenes();
    const std::string path = file_.string();
    // The file is still read each time; only the parsing is saved. The shared pointer keeps a
    // document alive for its user even after the list drops it.
    if (kind_ == Kind::Scene)
        for (const ParsedScene& p : kept)
            if (p.path == path && p.text == text) return p.doc;

    // The parser keeps the last of two equal keys; a pasted line twice must not pass.
    std::vector<std::vector<std::string>> openRecords;
    std::string duplicate;
    // Keeps one key list for each open record, innermost last. In {"a":1,"b":{"a":2}} the two "a"
    // keys land in different lists and pass, while {"a":1,"a":2} is caught. Returning true keeps
    // the value in the document.
    const Json::parser_callback_t noteKeys = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) {
            openRecords.emplace_back();
        } else if (event == Json::parse_event_t::object_end) {
            openRecords.pop_back();
        } else if (event == Json::parse_event_t::key) {
            auto& keys = openRecords.back();
            const auto& key = parsed.get_ref<const std::string&>();
            if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
                if (duplicate.empty()) duplicate = key;
            } else {
                keys.push_back(key);
            }
        }
        return true;
    };
    Json doc;
    try {
        doc = Json::parse(text, noteKeys);
    } catch (const Json::parse_error& e) {
        const std::string what = e.what();
        const size_t at = what.find("at line ");
        throw ContentError(display_ + ": invalid JSON " + (at == std::string::npos ? "at byte " + std::to_string(e.byte) + ": " + what : what.substr(at)));
    }
    // Checked after parsing, so a syntax error is reported ahead of a repeated key, and only the
    // first repeat is named.
    if (!duplicate.empty()) throw ContentError(display_ + ": key \"" + duplicate + "\" appears twice in one record");
    auto parsed = std::make_shared<const Json>(std::move(doc));
    if (kind_ == Kind::Scene) {
        // Reached only by a document that parsed cleanly. The entry with this path holds older
        // text and must go, or one scene could fill both places.
        std::erase_if(kept, [&](const ParsedScene& p) { return p.path == path; });
        if (kept.size() >= kParsedScenesKept) kept.erase(kept.begin());
        kept.push_back({path, std::move(text), parsed});
    }
    return parsed;
}

void FileBuilder::CheckKeys(const Json& j, std::initializer_list<const char*> known, const std::string& where, const char* what) const {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::none_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; }))
            Fail(where, "unknown key \"" + it.key() + "\" in " + what + " (known: " + KeyList(known) + ")");
}

// Returns false and leaves `out` alone when the key is absent, so the caller's default or the
// object's present value stands. The codec gets no builder here, unlike component fields, which
// are given this one.
template <class T>
bool FileBuilder::ReadKey(const Json& j, const char* key, T& out, const std::string& where) const {
    auto it = j.find(key);
    if (it == j.end()) return false;
    try {
        FieldCodec<T>::Read(out, *it, nullptr);
    } catch (const FieldError& e) {
        Fail(where + ", key '" + key + "'", e.what());
    }
    return true;
}

void FileBuilder::BuildAll(const Json& doc) {
    const bool scene = kind_ == Kind::Scene;
    const char* top = scene ? "objects" : "object";
    const std::string expected = scene ? "a scene file is { \"objects\": [...] }" : "a template file is { \"object\": {...} }";
    if (!doc.is_object()) Fail({}, expected + ", got " + Got(doc));
    // Looks for foreign keys before the missing one, so a template file that says "objects" is
    // told about that key and shown the expected shape. An empty "objects" list is accepted and
    // gives no roots.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != top) Fail({}, "unknown key \"" + it.key() + "\" (" + expected + ")");
    auto it = doc.find(top);
    if (it == doc.end()) Fail({}, expected);
    if (!scene) {
        BuildObject(*it, nullptr, {}, 0);
        return;
    }
    if (!it->is_array()) Fail({}, "\"objects\": expected a list of objects, got " + Got(*it));
    for (size_t i = 0; i < it->size(); ++i) BuildObject((*it)[i], nullptr, {}, i);
}

// Works in a fixed order: name, key check, creation, placement, components, children, overrides.
// The name comes first so that later messages can use it; until then the second child of Truck is
// called "Truck/[1]". An instance may leave out its name and keeps the one copied from the
// template.
Object* FileBuilder::BuildObject(const Json& j, Object* parent, const std::string& parentPath, size_t index) {
    // Until its name is known, an object is named by its place in its list.
    std::string where = ObjectWhere(JoinPath(parentPath, "[" + std::to_string(index) + "]"));
    if (!j.is_object()) Fail(where, "expected an object record, got " + Got(j));
    const bool instance = j.contains("template");
    std::string name;
    if (ReadKey(j, "name", name, where)) {
        if (name.empty() || name.find('/') != std::string::npos) Fail(where + ", key 'name'", "a name must be non-empty and hold no '/'");
        where = ObjectWhere(JoinPath(parentPath, name));
    } else if (!instance) {
        Fail(where, "an object needs a \"name\"");
    }
    CheckKeys(j, instance ? kInstanceKeys : kObjectKeys, where, instance ? "a template instance" : "an object");

    Object* o = instance ? CreateInstance(j, parent, where, name) : world_.CreatePrototype(name, parent);
    // Recorded before anything else is read, so that an error further down still lets Build
    // discard this root.
    if (!parent) roots_.push_back(o);
    const std::string path = o->Path();  // the file's roots are the objects' roots
    where = ObjectWhere(path);
    ReadPlacement(j, *o, where);
    if (auto c = j.find("components"); c != j.end()) {
        if (!c->is_array()) Fail(where + ", key 'components'", "expected a list of components, got " + Got(*c));
        for (const Json& component : *c) AddComponent(component, *o, where);
    }
    if (auto ch = j.find("children"); ch != j.end()) {
        if (!ch->is_array()) Fail(where + ", key 'children'", "expected a list of objects, got " + Got(*ch));
        for (size_t i = 0; i < ch->size(); ++i) BuildObject((*ch)[i], o, path, i);
    }
    // After the children, so that overrides may reach the ones added here too.
    if (auto ov = j.find("overrides"); ov != j.end()) ApplyOverrides(*ov, *o, where);
    return o;
}

// Uses Template and not TemplateForReference, because copying needs a finished prototype; a
// template that contains itself fails here as a cycle, reported at this object.
Object* FileBuilder::CreateInstance(const Json& j, Object* parent, const std::string& where, const std::string& name) {
    std::string templateName;
    ReadKey(j, "template", templateName, where);
    Object* o = nullptr;
    try {
        o = CopyPrototype(world_, *library_.Template(templateName), parent);
    } catch (const FieldError& e) {
        Fail(where, e.what());
    }
    if (!name.empty()) o->SetName(name);
    return o;
}

// Sets only what the record names, so an instance keeps its template's tag, active state and
// placement for the keys left out.
void FileBuilder::ReadPlacement(const Json& j, Object& o, const std::string& where) {
    std::string tag;
    bool active = true;
    Vec3 v;
    if (ReadKey(j, "tag", tag, where)) o.SetTag(tag);
    if (ReadKey(j, "active", active, where)) o.SetActive(active);
    if (ReadKey(j, "position", v, where)) o.transform().SetLocalPosition(v);
    if (ReadKey(j, "rotation", v, where)) o.transform().SetLocalEulerAngles(v);
    if (ReadKey(j, "scale", v, where)) o.transform().SetLocalScale(v);
}

void FileBuilder::AddComponent(const Json& j, Object& o, const std::string& where) {
    if (!j.is_object()) Fail(where, "expected a component record, got " + Got(j));
    std::string type;
    if (!ReadKey(j, "type", type, where)) Fail(where, "a component needs a \"type\"");
    const TypeInfo* info = FindTypeInfo(type);
    if (!info) Fail(where, "unknown component type \"" + type + "\"");
    const std::string componentWhere = where + ", component " + type;
    CheckKeys(j, kComponentKeys, componentWhere, "a component");
    // A type can be known and still have no create function; such a type is refused here.
    if (!info->create) Fail(componentWhere, "this type cannot be created from content");
    Component* c = o.AddComponent(info->create());
    bool enabled = true;
    if (ReadKey(j, "enabled", enabled, componentWhere)) c->SetEnabled(enabled);
    if (auto f = j.find("fields"); f != j.end()) ReadComponentFields(*f, *c, *info, componentWhere);
}

void FileBuilder::ApplyOverrides(const Json& overrides, Object& instance, const std::string& where) {
    if (!overrides.is_object()) Fail(where + ", key 'overrides'", "expected a record of \"child path:Type\" keys, got " + Got(overrides));
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        const std::string& key = it.key();
        const std::string overrideWhere = where + ", override \"" + key + "\"";
        // Splits at the last colon: "Cab/Horn:AudioSource" means the child Cab/Horn and the type
        // AudioSource, and ":AudioSource" means the instance itself. A child name may therefore
        // hold a colon.
        const size_t colon = key.rfind(':');
        if (colon == std::string::npos) Fail(overrideWhere, "expected \"child path:Type\" (an empty path for the instance itself)");
        const std::string childPath = key.substr(0, colon);
        const std::string type = key.substr(colon + 1);
        Object* target = childPath.empty() ? &instance : instance.FindChild(childPath);
        if (!target) Fail(overrideWhere, "the instance has no child \"" + childPath + "\"");
        // From here on, messages name the object being overridden instead of the instance that
        // holds the override.
        const std::string targetWhere = ObjectWhere(target->Path());
        const TypeInfo* info = FindTypeInfo(type);
        if (!info) Fail(targetWhere, "unknown component type \"" + type + "\"");
        Component* c = detail::FindComponentOfType(target, info);
        if (!c) Fail(targetWhere, "no " + type + " to override");
        ReadComponentFields(it.value(), *c, *info, targetWhere + ", component " + type);
    }
}

void FileBuilder::ReadComponentFields(const Json& fields, Component& c, const TypeInfo& type, const std::string& where) {
    if (!fields.is_object()) Fail(where, "expected a record of field values, got " + Got(fields));
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const std::string fieldWhere = where + ", field '" + it.key() + "'";
        const FieldInfo* f = type.Field(it.key());
        if (!f) Fail(fieldWhere, type.name + " has no such field");
        // Remembers each component and field pair for the whole file. Overriding a value from the
        // template passes, since another builder set it on another component, but a child added in
        // this file with a volume cannot have that volume overridden here too.
        if (!fieldsRead_.emplace(&c, f).second) Fail(fieldWhere, "set twice in this file");
        // Set before the read, because Defer stores it with any fix queued during that read; a fix
        // that fails later is then reported at the right field.
        reading_ = fieldWhere;
        try {
            f->read(&c, it.value(), this);
        } catch (const FieldError& e) {
            Fail(fieldWhere, e.what());
        }
    }
}

void FileBuilder::Defer(std::function<void()> fix) { fixes_.push_back({std::move(fix), reading_}); }

// Runs once the whole file is built, so a field may name an object that comes later in the file.
void FileBuilder::RunFixes() {
    for (const Fix& fix : fixes_) {
        try {
            fix.run();
        } catch (const FieldError& e) {
            Fail(fix.where, e.what());
        }
    }
}

// Reads "@name" as a template's prototype and anything else as a path from one of this file's
// roots. "Truck/Cab/Horn" looks for a root Truck and then its child "Cab/Horn".
Object* FileBuilder::ResolveObject(const std::string& path) {
    if (path.starts_with('@')) return library_.TemplateForReference(path.substr(1));
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (Object* r : roots_) {
        if (r->name() != first) continue;
        if (slash == std::string::npos) return r;
        // Roots may share a name, so a miss here moves on to the next one: "Truck/Cab" finds the
        // second Truck if only that one has a Cab.
        if (Object* o = r->FindChild(path.substr(slash + 1))) return o;
    }
    throw FieldError("no object \"" + path + "\" in this file");
}

// The reverse of ResolveObject. "@name" is given only for a template's own prototype outside this
// file's roots; objects below one, and the root of the file being built, get their plain path.
std::string FileBuilder::PathOf(const Object* o) const {
    const Object* top = o;
    while (top->parent()) top = top->parent();
    if (std::find(roots_.begin(), roots_.end(), top) == roots_.end())
        if (auto name = library_.TemplateName(o)) return "@" + *name;
    return o->Path();
}

}  // namespace eng

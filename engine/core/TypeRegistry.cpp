/*
 * Moves component fields between JSON and memory by way of field tables, and holds the
 * program-wide registry where those tables are found by name or C++ type. Reading follows the JSON
 * keys and writing follows the table, so input may be partial while output lists each field.
 * Values that don't fit raise FieldError.
 */
#include "engine/core/TypeRegistry.h"

#include <cstdio>

namespace eng {

namespace detail {
std::string JsonKind(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "int";
        case Json::value_t::number_float: return "float";
        case Json::value_t::string: return "string";
        case Json::value_t::array: return "list";
        case Json::value_t::object: return "record";
        default: return "value";
    }
}

void Expected(const char* what, const Json& j) {
    std::string shown = j.dump();
    // A dump of 40 characters is kept whole; one of 41 becomes its first 37 plus the dots, 40
    // again.
    if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
    throw FieldError(std::string("expected ") + what + ", got " + JsonKind(j) + " " + shown);
}
Component* FindComponentOfType(Object* o, const TypeInfo* t) {
    for (auto& c : o->components())
        if (!c->destroyPendingFlag() && t->isInstance(c.get())) return c.get();
    return nullptr;
}

// Null means the type exists but the object has no live component of it; the caller words that
// error.
Component* FindComponentNamed(Object* o, const std::string& typeName) {
    const TypeInfo* t = FindTypeInfo(typeName);
    if (!t) throw FieldError("unknown component type \"" + typeName + "\"");
    return FindComponentOfType(o, t);
}
}  // namespace detail

void FieldCodec<Color>::Read(Color& c, const Json& j, RefResolver*) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        unsigned r, g, b, a = 255;
        // The length picks the format and the sscanf count must match it: "#FF8000" gives 255,
        // 128, 0 with a left at 255, so about (1, 0.5, 0, 1).
        const bool ok = s.size() >= 7 && s[0] == '#' &&
                        ((s.size() == 7 && std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3) ||
                         (s.size() == 9 && std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a) == 4));
        if (!ok) detail::Expected("colour \"#RRGGBB\" or [r, g, b, a]", j);
        c = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) detail::Expected("colour \"#RRGGBB\" or [r, g, b, a]", j);
    // A three-element array leaves the last slot at 1, so the colour is opaque. c is written only
    // after every element has passed.
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) detail::Expected("colour \"#RRGGBB\" or [r, g, b, a]", j);
        v[i] = j[i].get<float>();
    }
    c = {v[0], v[1], v[2], v[3]};
}

// Fields without a key keep their present value. Keys are applied one at a time, so those read
// before a failure stay set.
void ReadFields(const std::vector<FieldInfo>& fields, void* owner, const Json& j, RefResolver* res, const std::string& typeName) {
    if (!j.is_object()) detail::Expected("record of fields", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* f = nullptr;
        for (auto& x : fields)
            if (x.name == it.key()) {
                f = &x;
                break;
            }
        if (!f) throw FieldError("field '" + it.key() + "': " + typeName + " has no such field");
        try {
            f->read(owner, it.value(), res);
        } catch (const FieldError& e) {
            // Nested reads stack these prefixes, as in "field 'a': [2]: field 'b': expected bool,
            // got int 1". Deferred references run later, outside this catch.
            throw FieldError("field '" + it.key() + "': " + e.what());
        }
    }
}

Json WriteFields(const std::vector<FieldInfo>& fields, const void* owner, const RefResolver* res) {
    Json out = Json::object();
    for (auto& f : fields) out[f.name] = f.write(owner, res);
    return out;
}

TypeRegistry& TypeRegistry::Get() {
    // Built on first use, so registrations run from static initialisers in other source files find
    // it ready.
    static TypeRegistry r;
    return r;
}

TypeInfo& TypeRegistry::Add(TypeInfo info) {
    if (byName_.count(info.name)) throw std::logic_error("component type registered twice: " + info.name);
    // Each TypeInfo has its own heap block, so the pointers in both maps and the returned
    // reference survive growth of types_.
    types_.push_back(std::make_unique<TypeInfo>(std::move(info)));
    TypeInfo* t = types_.back().get();
    byName_[t->name] = t;
    byType_[t->type] = t;
    return *t;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index t) const {
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (auto& t : types_) out.push_back(t.get());
    return out;
}

// A repeated name replaces the earlier operation, where Add() would throw.
void TypeRegistry::AddStaticOperation(std::string qualifiedName, StaticOp op) { staticOps_[std::move(qualifiedName)] = std::move(op); }

const TypeRegistry::StaticOp* TypeRegistry::FindStaticOperation(std::string_view n) const {
    auto it = staticOps_.find(std::string(n));
    return it == staticOps_.end() ? nullptr : &it->second;
}

const TypeInfo* FindTypeInfo(std::string_view name) { return TypeRegistry::Get().Find(name); }
const TypeInfo* FindTypeInfo(std::type_index t) { return TypeRegistry::Get().Find(t); }

}  // namespace eng

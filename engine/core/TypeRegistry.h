#pragma once
// Component types by name, each with a field table. One table serves content loading,
// copying templates (with reference remapping), the scenario runner's get/set and
// validation. Field values travel as JSON.
//
//   eng::RegisterComponent<PlayerCar>("PlayerCar", [](auto& f) {
//       f.Field("cCarHp", &PlayerCar::cCarHp);
//       f.Field("carLights", &PlayerCar::carLights);
//   });
//
// Supported member types: int32_t, float, double, bool, std::string, enums with
// EnumNames<E>, Vec2, Vec3, Vec4, Quat (Euler degrees), Color, Ref<Object>,
// Ref<SomeComponent>, std::vector of any of these, and records: structs with a
// `static void Describe(eng::FieldTable<R>&)`.
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace eng {

using Json = nlohmann::json;

// A value that does not fit its field; the message says what was expected.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Resolves references while a file loads. Reference values are object paths relative to
// the file's root ("Canvas/PanelMission"), "Path:Type" for a component, "" for none.
// Resolution is deferred until every object of the file exists.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    // Returns the object at `path`, or throws FieldError naming the path.
    virtual Object* ResolveObject(const std::string& path) = 0;
    // Queues `fix` to run once all objects exist. `where` names the field for errors.
    virtual void Defer(std::function<void()> fix) = 0;
    // The path of `o` as this file would write it (for saving values back as JSON).
    virtual std::string PathOf(const Object* o) const = 0;
};

// old -> new, for objects and components inside a copied hierarchy.
using RemapTable = std::unordered_map<const Handled*, Handled*>;

struct TypeInfo;
const TypeInfo* FindTypeInfo(std::string_view name);
const TypeInfo* FindTypeInfo(std::type_index t);

template <class E>
struct EnumNames;  // specialise: static constexpr std::pair<const char*, E> values[] = {...};

template <class T, class = void>
struct FieldCodec;

namespace detail {
std::string JsonKind(const Json& j);
[[noreturn]] void Expected(const char* what, const Json& j);
Component* FindComponentOfType(Object* o, const TypeInfo* t);
// The first component of `o` of the registered type `typeName` (the part after ':' of a
// component reference), or null; throws FieldError if no type has that name.
Component* FindComponentNamed(Object* o, const std::string& typeName);
std::string DescribeRefTarget(const Handled* h);
}  // namespace detail

// ---- codecs

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_same_v<T, int32_t> || std::is_same_v<T, float> || std::is_same_v<T, double>>> {
    static const char* Name() { return std::is_same_v<T, int32_t> ? "int" : "float"; }
    static void Read(T& v, const Json& j, RefResolver*) {
        if constexpr (std::is_same_v<T, int32_t>) {
            if (!j.is_number_integer()) detail::Expected("int", j);
            auto x = j.get<int64_t>();
            if (x < INT32_MIN || x > INT32_MAX) throw FieldError("int out of 32-bit range: " + j.dump());
            v = static_cast<int32_t>(x);
        } else {
            if (!j.is_number()) detail::Expected("float", j);
            v = j.get<T>();
        }
    }
    static Json Write(const T& v, const RefResolver*) { return v; }
    static void Remap(T&, const RemapTable&) {}
};

template <>
struct FieldCodec<bool> {
    static const char* Name() { return "bool"; }
    static void Read(bool& v, const Json& j, RefResolver*) {
        if (!j.is_boolean()) detail::Expected("bool", j);
        v = j.get<bool>();
    }
    static Json Write(const bool& v, const RefResolver*) { return v; }
    static void Remap(bool&, const RemapTable&) {}
};

template <>
struct FieldCodec<std::string> {
    static const char* Name() { return "string"; }
    static void Read(std::string& v, const Json& j, RefResolver*) {
        if (!j.is_string()) detail::Expected("string", j);
        v = j.get<std::string>();
    }
    static Json Write(const std::string& v, const RefResolver*) { return v; }
    static void Remap(std::string&, const RemapTable&) {}
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const char* Name() { return "enum"; }
    static void Read(E& v, const Json& j, RefResolver*) {
        if (!j.is_string()) detail::Expected("enum name", j);
        const auto s = j.get<std::string>();
        std::string all;
        for (auto& [n, e] : EnumNames<E>::values) {
            if (s == n) {
                v = e;
                return;
            }
            all += all.empty() ? n : std::string(", ") + n;
        }
        throw FieldError("unknown name \"" + s + "\" (one of: " + all + ")");
    }
    static Json Write(const E& v, const RefResolver*) {
        for (auto& [n, e] : EnumNames<E>::values)
            if (e == v) return n;
        return static_cast<int>(v);
    }
    static void Remap(E&, const RemapTable&) {}
};

template <int N>
struct FloatArrayCodec {
    template <class V>
    static void ReadArr(V& v, const Json& j, const char* what) {
        if (!j.is_array() || j.size() != N) detail::Expected(what, j);
        for (int i = 0; i < N; ++i) {
            if (!j[i].is_number()) detail::Expected(what, j);
            v[i] = j[i].template get<float>();
        }
    }
};

template <>
struct FieldCodec<Vec2> {
    static const char* Name() { return "vec2"; }
    static void Read(Vec2& v, const Json& j, RefResolver*) { FloatArrayCodec<2>::ReadArr(v, j, "[x, y]"); }
    static Json Write(const Vec2& v, const RefResolver*) { return Json::array({v.x, v.y}); }
    static void Remap(Vec2&, const RemapTable&) {}
};
template <>
struct FieldCodec<Vec3> {
    static const char* Name() { return "vec3"; }
    static void Read(Vec3& v, const Json& j, RefResolver*) { FloatArrayCodec<3>::ReadArr(v, j, "[x, y, z]"); }
    static Json Write(const Vec3& v, const RefResolver*) { return Json::array({v.x, v.y, v.z}); }
    static void Remap(Vec3&, const RemapTable&) {}
};
template <>
struct FieldCodec<Vec4> {
    static const char* Name() { return "vec4"; }
    static void Read(Vec4& v, const Json& j, RefResolver*) { FloatArrayCodec<4>::ReadArr(v, j, "[x, y, z, w]"); }
    static Json Write(const Vec4& v, const RefResolver*) { return Json::array({v.x, v.y, v.z, v.w}); }
    static void Remap(Vec4&, const RemapTable&) {}
};
template <>
struct FieldCodec<Quat> {
    static const char* Name() { return "rotation"; }
    static void Read(Quat& q, const Json& j, RefResolver*) {
        Vec3 e;
        FloatArrayCodec<3>::ReadArr(e, j, "Euler degrees [x, y, z]");
        q = math::Euler(e);
    }
    static Json Write(const Quat& q, const RefResolver*) {
        Vec3 e = math::ToEuler(q);
        return Json::array({e.x, e.y, e.z});
    }
    static void Remap(Quat&, const RemapTable&) {}
};
template <>
struct FieldCodec<Color> {
    static const char* Name() { return "color"; }
    // [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
    static void Read(Color& c, const Json& j, RefResolver*);
    static Json Write(const Color& c, const RefResolver*) { return Json::array({c.r, c.g, c.b, c.a}); }
    static void Remap(Color&, const RemapTable&) {}
};

template <class T>
struct FieldCodec<Ref<T>> {
    static const char* Name() { return std::is_same_v<T, Object> ? "object reference" : "component reference"; }
    static void Read(Ref<T>& r, const Json& j, RefResolver* res) {
        if (j.is_null()) {
            r.reset();
            return;
        }
        if (!j.is_string()) detail::Expected("reference path", j);
        std::string s = j.get<std::string>();
        if (s.empty()) {
            r.reset();
            return;
        }
        if (!res) throw FieldError("references can only be set while loading a file");
        Ref<T>* target = &r;
        res->Defer([target, s, res]() {
            if constexpr (std::is_same_v<T, Object>) {
                *target = res->ResolveObject(s);
            } else {
                auto colon = s.rfind(':');
                std::string path = colon == std::string::npos ? s : s.substr(0, colon);
                Object* o = res->ResolveObject(path);
                if (colon == std::string::npos) {
                    T* c = o->GetComponent<T>();
                    if (!c) throw FieldError("object \"" + path + "\" has no component of the referenced type");
                    *target = c;
                } else {
                    // The named type picks the component; a typo in it must not pass.
                    const std::string typeName = s.substr(colon + 1);
                    Component* named = detail::FindComponentNamed(o, typeName);
                    if (!named) throw FieldError("object \"" + path + "\" has no " + typeName);
                    T* c = dynamic_cast<T*>(named);
                    if (!c) throw FieldError(typeName + " on \"" + path + "\" is not of the referenced type");
                    *target = c;
                }
            }
        });
    }
    static Json Write(const Ref<T>& r, const RefResolver* res) {
        T* p = r.get();
        if (!p) return nullptr;
        if constexpr (std::is_same_v<T, Object>) {
            return res ? res->PathOf(p) : p->Path();
        } else {
            const Object* o = static_cast<const Component*>(p)->object();
            return res ? res->PathOf(o) : o->Path();
        }
    }
    static void Remap(Ref<T>& r, const RemapTable& m) {
        if (T* p = r.get()) {
            auto it = m.find(static_cast<const Handled*>(p));
            if (it != m.end()) r = static_cast<T*>(it->second);
        }
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static const char* Name() { return "list"; }
    static void Read(std::vector<T>& v, const Json& j, RefResolver* res) {
        if (!j.is_array()) detail::Expected("list", j);
        v.clear();
        v.resize(j.size());  // sized first: deferred references point into it
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                FieldCodec<T>::Read(v[i], j[i], res);
            } catch (const FieldError& e) {
                throw FieldError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
    }
    static Json Write(const std::vector<T>& v, const RefResolver* res) {
        Json a = Json::array();
        for (auto& x : v) a.push_back(FieldCodec<T>::Write(x, res));
        return a;
    }
    static void Remap(std::vector<T>& v, const RemapTable& m) {
        for (auto& x : v) FieldCodec<T>::Remap(x, m);
    }
};

// One field of a type's table, type-erased over the owner.
struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<void(void* owner, const Json&, RefResolver*)> read;
    std::function<Json(const void* owner, const RefResolver*)> write;
    std::function<void(const void* src, void* dst, const RemapTable&)> copy;
};

template <class Owner>
class FieldTable {
public:
    template <class M>
    FieldTable& Field(std::string name, M Owner::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = FieldCodec<M>::Name();
        f.read = [member](void* o, const Json& j, RefResolver* r) { FieldCodec<M>::Read(static_cast<Owner*>(o)->*member, j, r); };
        f.write = [member](const void* o, const RefResolver* r) { return FieldCodec<M>::Write(static_cast<const Owner*>(o)->*member, r); };
        f.copy = [member](const void* s, void* d, const RemapTable& m) {
            M& dst = static_cast<Owner*>(d)->*member;
            dst = static_cast<const Owner*>(s)->*member;
            FieldCodec<M>::Remap(dst, m);
        };
        fields_.push_back(std::move(f));
        return *this;
    }
    std::vector<FieldInfo>& fields() { return fields_; }

private:
    std::vector<FieldInfo> fields_;
};

// Reads a JSON object into a field table's owner; unknown keys are errors.
void ReadFields(const std::vector<FieldInfo>& fields, void* owner, const Json& j, RefResolver* res, const std::string& typeName);
Json WriteFields(const std::vector<FieldInfo>& fields, const void* owner, const RefResolver* res);

template <class R>
struct RecordInfo {
    static const std::vector<FieldInfo>& Fields() {
        static const std::vector<FieldInfo> f = [] {
            FieldTable<R> t;
            R::Describe(t);
            return t.fields();
        }();
        return f;
    }
};

template <class R>
struct FieldCodec<R, std::void_t<decltype(R::Describe(std::declval<FieldTable<R>&>()))>> {
    static const char* Name() { return "record"; }
    static void Read(R& v, const Json& j, RefResolver* res) {
        if (!j.is_object()) detail::Expected("record", j);
        ReadFields(RecordInfo<R>::Fields(), &v, j, res, "record");
    }
    static Json Write(const R& v, const RefResolver* res) { return WriteFields(RecordInfo<R>::Fields(), &v, res); }
    static void Remap(R& v, const RemapTable& m) {
        for (auto& f : RecordInfo<R>::Fields()) f.copy(&v, &v, m);
    }
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::function<bool(const Component*)> isInstance;
    std::vector<FieldInfo> fields;
    // Operations the scenario runner may call by name, with JSON arguments.
    std::unordered_map<std::string, std::function<Json(Component*, const Json& args)>> operations;

    const FieldInfo* Field(std::string_view n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};

class TypeRegistry {
public:
    static TypeRegistry& Get();
    TypeInfo& Add(TypeInfo info);
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index t) const;
    std::vector<const TypeInfo*> All() const;

    // Operations of static classes ("GameSaver.NewGame").
    using StaticOp = std::function<Json(const Json& args)>;
    void AddStaticOperation(std::string qualifiedName, StaticOp op);
    const StaticOp* FindStaticOperation(std::string_view qualifiedName) const;

private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::unordered_map<std::string, StaticOp> staticOps_;
};

template <class T>
class TypeBuilder : public FieldTable<T> {
public:
    // An operation callable from scenarios: fn(T&, const Json& args) -> Json.
    TypeBuilder& Operation(std::string name, std::function<Json(T&, const Json&)> fn) {
        ops_.emplace_back(std::move(name), std::move(fn));
        return *this;
    }
    std::vector<std::pair<std::string, std::function<Json(T&, const Json&)>>> ops_;
};

template <class T>
const TypeInfo& RegisterComponent(std::string name, const std::function<void(TypeBuilder<T>&)>& describe = {}) {
    static_assert(std::is_base_of_v<Component, T>);
    if (const TypeInfo* existing = TypeRegistry::Get().Find(std::type_index(typeid(T)))) return *existing;
    TypeBuilder<T> b;
    if (describe) describe(b);
    TypeInfo info;
    info.name = std::move(name);
    info.type = typeid(T);
    if constexpr (std::is_default_constructible_v<T>) info.create = [] { return MakeComponent<T>(); };
    info.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    info.fields = std::move(b.fields());
    for (auto& [n, fn] : b.ops_) {
        auto f = fn;
        info.operations[n] = [f](Component* c, const Json& a) { return f(*static_cast<T*>(c), a); };
    }
    return TypeRegistry::Get().Add(std::move(info));
}

}  // namespace eng

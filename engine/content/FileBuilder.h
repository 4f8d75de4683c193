#pragma once
#include "engine/core/TypeRegistry.h"

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class ContentLibrary;
class World;

// Builds one scene or template file into detached prototypes. References are resolved
// once every object of the file exists. Any fault throws ContentError with one message
// naming the file, the object path and the component and field, and leaves nothing built.
class FileBuilder : public RefResolver {
public:
    enum class Kind { Scene, Template };
    FileBuilder(ContentLibrary& library, std::filesystem::path file, Kind kind);

    // The file's roots (a template has exactly one).
    std::vector<Object*> Build();
    // The first root built so far, for references to a template still being built.
    Object* root() const { return roots_.empty() ? nullptr : roots_.front(); }

    Object* ResolveObject(const std::string& path) override;
    void Defer(std::function<void()> fix) override;
    std::string PathOf(const Object* o) const override;

private:
    struct Fix {
        std::function<void()> run;
        std::string where;
    };

    std::shared_ptr<const Json> Parse() const;
    void CheckKeys(const Json& j, std::initializer_list<const char*> known, const std::string& where, const char* what) const;
    // Reads an optional key of an object or component record; false if it is absent.
    template <class T>
    bool ReadKey(const Json& j, const char* key, T& out, const std::string& where) const;
    void BuildAll(const Json& doc);
    Object* BuildObject(const Json& j, Object* parent, const std::string& parentPath, size_t index);
    Object* CreateInstance(const Json& j, Object* parent, const std::string& where, const std::string& name);
    void ReadPlacement(const Json& j, Object& o, const std::string& where);
    void AddComponent(const Json& j, Object& o, const std::string& path);
    void ApplyOverrides(const Json& overrides, Object& instance, const std::string& path);
    void ReadComponentFields(const Json& fields, Component& c, const TypeInfo& type, const std::string& where);
    void RunFixes();
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const;

    ContentLibrary& library_;
    World& world_;
    std::filesystem::path file_;
    std::string display_;
    Kind kind_;
    std::vector<Object*> roots_;
    std::vector<Fix> fixes_;
    std::string reading_;  // the field being read, for the fixes it defers
    // Reading a field twice would leave the first read's deferred fixes pointing at
    // replaced values.
    std::set<std::pair<const Component*, const FieldInfo*>> fieldsRead_;
};

}  // namespace eng

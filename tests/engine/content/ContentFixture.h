#pragma once
// Small component types covering every kind of field, and a fixture with a content
// folder of its own and a world that loads from it.
#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace contenttest {

// Lifecycle calls of every test component, in order: "create Truck", "enable Truck".
std::vector<std::string>& Events();

enum class Mode { Idle, Drive };

struct Beacon : eng::Component {
    int32_t id = 0;
    eng::Ref<eng::Object> link;
    void OnCreate() override { Events().push_back("create " + name()); }
    void OnEnable() override { Events().push_back("enable " + name()); }
};

struct Stop {
    int32_t order = 0;
    eng::Ref<eng::Object> place;
    eng::Ref<Beacon> beacon;
    static void Describe(eng::FieldTable<Stop>& f) {
        f.Field("order", &Stop::order);
        f.Field("place", &Stop::place);
        f.Field("beacon", &Stop::beacon);
    }
};

struct Probe : eng::Component {
    int32_t count = 7;
    float speed = 0.5f;
    bool on = false;
    std::string label = "default";
    Mode mode = Mode::Idle;
    eng::Vec3 offset{0, 1, 0};
    eng::Color tint{1, 1, 1, 1};
    eng::Ref<eng::Object> target;
    eng::Ref<Beacon> beacon;
    std::vector<Stop> stops;
    std::vector<int32_t> numbers;
    std::vector<eng::Ref<eng::Object>> templates;
    void OnCreate() override { Events().push_back("create " + name()); }
    void OnEnable() override { Events().push_back("enable " + name()); }
};

void RegisterTestTypes();

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes `text` to <root>/<relativePath>, making folders as needed.
    void Write(const std::string& relativePath, const std::string& text) const;
    std::vector<std::string> LoggedErrors() const { return errors_; }
    void ClearLog() { errors_.clear(); }

    std::filesystem::path root_;
    eng::World world_;

private:
    eng::LogSink previousSink_;
    std::vector<std::string> errors_;
};

}  // namespace contenttest

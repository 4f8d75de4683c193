#pragma once
// The game's rig on content from a folder of the test's own, a fresh memory save store,
// and the game's static state back to how a run of the game starts. Header only, shared by
// the game's scene-flow and screen tests.
#include "app/GameRig.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

class SceneTest : public ::testing::Test, protected app::RigParts {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    SceneTest() : RigParts(app::WithoutContent()) {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::temp_directory_path() / ("truck-game-" + std::to_string(::getpid()) + "-" +
                                                          test->test_suite_name() + "-" + test->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "scenes");
        std::filesystem::create_directories(root_ / "templates");
        eng::ContentLoader(root_).Install(world);
        previousSink_ = eng::SetLogSink([this](eng::LogLevel level, std::string_view line) {
            if (level == eng::LogLevel::Error) errors.emplace_back(line);
        });
    }
    ~SceneTest() override {
        eng::SetLogSink(std::move(previousSink_));
        std::filesystem::remove_all(root_);
    }

    // Writes <content>/<relativePath>, e.g. "scenes/GarageScene.json".
    void Write(const std::string& relativePath, const std::string& text) const {
        const auto file = root_ / relativePath;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // A scene whose only root is an empty object named after it.
    void WriteMarkerScene(const std::string& name) const {
        Write("scenes/" + name + ".json", R"({ "objects": [ { "name": ")" + name + R"(Root" } ] })");
    }
    void Load(const std::string& scene) {
        std::string err;
        ASSERT_TRUE(world.LoadSceneNow(scene, &err)) << err;
    }
    // Real time, at the game's frame step.
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) world.Step(kFrame);
    }
    size_t CountRoots(const std::string& name) const {
        size_t n = 0;
        for (const eng::Object* r : world.roots())
            if (r->name() == name && !r->destroyPending()) ++n;
        return n;
    }

    std::filesystem::path root_;
    std::vector<std::string> errors;

private:
    eng::LogSink previousSink_;
};

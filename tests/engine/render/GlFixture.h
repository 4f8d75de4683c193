#pragma once
// The drawing tests' set-up: one window for the whole process, a fresh world and renderer
// per test, default quality settings, and PNGs of what was drawn next to the test binary
// (TRUCK_TEST_OUTPUT). Without a display the tests skip, unless TRUCK_GL_REQUIRED says
// there must be one.
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

class GlTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;

    // The window stays open until the process ends: closing it unloads the GL driver,
    // whose remaining allocations the leak checker could then no longer attribute.
    // Pictures are named `picturePrefix`_NAME.png.
    static void OpenWindow(const char* title, const char* picturePrefix) {
        picturePrefix_ = picturePrefix;
        if (window_ || !windowError_.empty()) return;
        eng::WindowOptions o;
        o.title = title;
        o.width = kWidth;
        o.height = kHeight;
        o.resizable = false;
        o.highDpi = false;
        o.vsync = false;
        window_ = eng::Window::Create(o, windowError_).release();
    }

    void SetUp() override {
        if (!window_) {
            if (std::getenv("TRUCK_GL_REQUIRED")) FAIL() << "a display is there but no window: " << windowError_;
            GTEST_SKIP() << "no window: " << windowError_;
        }
        eng::QualitySettings::Get() = eng::QualitySettings{};
        world_ = std::make_unique<eng::World>();
        std::string error;
        renderer_ = eng::RenderSystem::Create(*world_, *window_, error);
        ASSERT_TRUE(renderer_) << error;
    }
    void TearDown() override {
        renderer_.reset();
        world_.reset();
    }

    // Where the picture `name` goes.
    static std::string OutputPath(const std::string& name) {
        const char* dir = std::getenv("TRUCK_TEST_OUTPUT");
        const std::filesystem::path base = dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
        return (base / (picturePrefix_ + "_" + name + ".png")).string();
    }

    static inline std::string picturePrefix_;
    static inline eng::Window* window_ = nullptr;
    static inline std::string windowError_;
    std::unique_ptr<eng::World> world_;
    std::unique_ptr<eng::RenderSystem> renderer_;
};

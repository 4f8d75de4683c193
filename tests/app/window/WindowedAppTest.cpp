// The real executable in a window (a private virtual X server in CI): screenshots of
// the first scenes, a scenario run with the window open, and the fall-back to headless
// where no window opens.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// A code of -1 means no exit status was obtained: popen failed, or the shell was ended by a
// signal. Real exit statuses lie between 0 and 255, so -1 cannot match the 0, 1 or 2 the tests
// expect.
struct ProcessResult {
    int code = -1;
    std::string output;
};

// Runs truckgame with `args` (and `env` assignments before it), stdout and stderr together.
ProcessResult Truckgame(const std::string& args, const std::string& env = "") {
    // The shell parses this whole line, so `env` may be plain assignments or a prefix command such
    // as `env -u DISPLAY`, and arguments split at spaces. popen reads only stdout, hence the
    // redirection for stderr.
    const std::string cmd = env + " " + TRUCKGAME + " " + args + " 2>&1";
    ProcessResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    // Reading to the end of the pipe before pclose keeps all output; closing it early would cut
    // the text and could end the process with SIGPIPE.
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Owns pixels that stb_image allocated, so they go back through its own free function. A null
// `rgba` means the file could not be loaded.
struct Picture {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> rgba{nullptr, stbi_image_free};
    // Four bytes per pixel, row after row: at width 1280, x=2, y=1 starts at byte (1280 + 2) * 4 =
    // 5128. There is no range check, so the picture must be loaded and the coordinates inside it.
    const unsigned char* At(int x, int y) const { return rgba.get() + (static_cast<size_t>(y) * width + x) * 4; }
};

Picture Load(const fs::path& file) {
    Picture p;
    int channels = 0;
    p.rgba.reset(stbi_load(file.c_str(), &p.width, &p.height, &channels, 4));
    return p;
}

// The tolerance bounds the sum of the three channel differences, and alpha is ignored. Against
// (255, 211, 77), a pixel (250, 205, 70) differs by 5 + 6 + 7 = 18 and counts; one that is off by
// 10 in each channel gives 30 and does not.
int CountNear(const Picture& p, int r, int g, int b, int tolerance = 24) {
    int n = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const unsigned char* c = p.At(x, y);
            if (std::abs(c[0] - r) + std::abs(c[1] - g) + std::abs(c[2] - b) <= tolerance) ++n;
        }
    return n;
}

class WindowedApp : public ::testing::Test {
protected:
    void SetUp() override {
        // Both macros return from SetUp and keep the test body from running. This also covers the
        // no-display test, which removes the variables only for its child process.
        if (!std::getenv("DISPLAY")) {
            if (std::getenv("TRUCK_GL_REQUIRED")) FAIL() << "a display was promised";
            GTEST_SKIP() << "no display";
        }
        dir = fs::path(std::getenv("TRUCK_TEST_OUTPUT") ? std::getenv("TRUCK_TEST_OUTPUT") : fs::temp_directory_path().c_str()) /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A PNG left by an earlier run would otherwise pass for a new one.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    std::string DataDir() const { return "--data-dir " + (dir / "data").string(); }
    fs::path dir;
};

TEST_F(WindowedApp, TheSandboxSceneGivesANonBlankScreenshot) {
    const fs::path png = dir / "sandbox.png";
    const ProcessResult r = Truckgame("--scene Sandbox --frames 30 --screenshot " + png.string() + " " + DataDir());
    ASSERT_EQ(r.code, 0) << r.output;
    const Picture p = Load(png);
    ASSERT_TRUE(p.rgba) << "no PNG at " << png;
    EXPECT_EQ(p.width, 1280);
    EXPECT_EQ(p.height, 720);
    const unsigned char* corner = p.At(p.width - 1, p.height - 1);
    // A picture of one colour would match its corner in all 921600 pixels, so more than 100 must
    // differ.
    EXPECT_LT(CountNear(p, corner[0], corner[1], corner[2], 30), p.width * p.height - 100) << "a blank picture";
}

TEST_F(WindowedApp, TheGameStartsAtTheMainMenuWithItsTitleAndButton) {
    const fs::path png = dir / "menu.png";
    const ProcessResult r = Truckgame("--frames 60 --size 960x540 --screenshot " + png.string() + " " + DataDir());
    ASSERT_EQ(r.code, 0) << r.output;
    const Picture p = Load(png);
    ASSERT_TRUE(p.rgba);
    EXPECT_EQ(p.width, 960);
    EXPECT_GT(CountNear(p, 0xFF, 0xD3, 0x4D), 2000) << "the yellow title";
    EXPECT_GT(CountNear(p, 0x2E, 0x9E, 0x4F), 20000) << "the green continue button";
}

TEST_F(WindowedApp, AScenarioRunsWithTheWindowOpenAndTakesScreenshots) {
    const fs::path script = dir / "shots.scn";
    const fs::path png = dir / "shots" / "menu.png";
    // The temporary stream is flushed and closed at the end of this statement, before the game
    // reads the script. The `shots` folder is not created here, so the screenshot also relies on
    // the game making it.
    std::ofstream(script) << "load StartScene\n"
                             "wait 2 scene == \"MainMenuScene\"\n"
                             "frames 2\n"
                             "screenshot " << png.string() << "\n"
                             "press Canvas/PanelMain/BtnContinue\n"
                             "wait 2 scene == \"GarageScene\"\n";
    const ProcessResult r = Truckgame("--script " + script.string() + " " + DataDir());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("0 failed"), std::string::npos) << r.output;
    EXPECT_TRUE(fs::exists(png)) << r.output;
}

TEST_F(WindowedApp, WithoutADisplayItSaysWhyAndRunsHeadless) {
    // Fixing the driver to x11 keeps SDL from choosing another one that needs no display.
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11";
    ProcessResult r = Truckgame("--frames 5 " + DataDir(), noDisplay);
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("running headless instead"), std::string::npos) << r.output;
    // Nothing forced: no fallback to an invisible window, one line that says why.
    r = Truckgame("--frames 5 " + DataDir(), "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("truckgame: no display (DISPLAY and WAYLAND_DISPLAY are not set); running headless instead"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("XDG_RUNTIME_DIR"), std::string::npos) << r.output;
    r = Truckgame("--frames 5 --screenshot " + (dir / "x.png").string() + " " + DataDir(), noDisplay);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("cannot take a screenshot"), std::string::npos) << r.output;
    // Contradictory arguments exit with 2, whereas a screenshot that fails for lack of a display
    // exits with 1.
    r = Truckgame("--headless --screenshot x.png");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("--screenshot needs a window"), std::string::npos) << r.output;
}

}  // namespace

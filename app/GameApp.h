#pragma once
// The running game: one World with its engine systems, the content folder, the services
// and every registered type. Headless runs step it at a fixed frame step; the scenario
// runner drives it through this class's ScenarioHost side. Windowed runs add the window,
// the renderer, the interface drawing, the input router and the sound device, and step
// the world on real time (or on the frame step for scripts and --frames).
#include "app/GameRig.h"
#include "app/Replay.h"
#include "app/ScenarioRunner.h"

#include "engine/core/World.h"
#include "engine/platform/PlatformEvent.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng::ads {
class TestAdOverlay;
}

namespace eng {
class EventPump;
class InputRouter;
class PrefsAutosave;
}  // namespace eng

namespace app {

struct Options {
    bool headless = false;
    bool validate = false;
    std::string script;
    uint64_t seed = 1;
    float frameStep = 1.0f / 60.0f;
    bool frameStepGiven = false;  // --frame-step: else the autoplay takes its own
    int frames = -1;  // without a script: how many frames to run (-1: headless 600, windowed until closed)
    std::string dataDir;
    std::string contentDir;
    std::string lang;
    std::string startScene = "StartScene";
    std::string screenshot;  // a PNG of the last frame, windowed runs
    bool fullscreen = false;
    bool vsync = true;
    int width = 1280, height = 720;  // window points
    int autoplay = 0;  // headless: play this many missions end to end, then exit
    std::string record;  // write the run's input to this replay file
    std::string replay;  // play this replay file back instead of taking input
};

// Parses argv; on a bad option returns nullopt with `error` set ("" for --help).
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
const char* Usage();

class GameApp : public ScenarioHost {
public:
    explicit GameApp(const Options& options);
    ~GameApp() override;

    // Loads the start scene; false (with the reason printed) when it cannot be loaded.
    bool Start();
    // Runs headless: the script if one was given, else `frames` frames. Returns the exit code.
    int RunHeadless();
    // In the window unless --headless; where no window opens, says why and plays the
    // headless demo instead. Returns the exit code.
    int Run();

    // ---- ScenarioHost
    eng::World& world() override { return rig_->world(); }
    void StepFrames(int frames) override;
    float frameStep() const override { return options_.frameStep; }
    bool LoadScene(const std::string& name, std::string& error) override;
    bool IsControl(eng::Object* o) override;
    bool Click(eng::Object* o, std::string& error) override;
    bool Hold(eng::Object* o, std::string& error) override;
    bool Release(eng::Object* o, std::string& error) override;
    std::optional<std::string> ReadText(eng::Object* o) override;
    int PrefInt(const std::string& key, int def) override;
    float PrefFloat(const std::string& key, float def) override;
    void SetPrefInt(const std::string& key, int v) override;
    void SetPrefFloat(const std::string& key, float v) override;
    bool HasPref(const std::string& kind, const std::string& key) override;
    bool Screenshot(const std::string& file, std::string& error) override;
    void Record(const std::string& command) override;
    bool Key(const std::string& name, bool down, std::string& error) override;

private:
    Options options_;
    std::unique_ptr<GameRig> rig_;
    eng::PrefsStore* prefs_ = nullptr;  // the rig's
    eng::World* world_ = nullptr;       // the rig's
    std::unique_ptr<eng::PrefsAutosave> autosave_;
    std::unique_ptr<eng::ads::TestAdOverlay> adOverlay_;

    // ---- recording and replaying
    // The world's step, recorded with its state when recording, the hash shown every 600 frames.
    void Step(float dt);
    int RunReplay();
    int RunChosen();
    void ShowHash(const char* what, bool last);
    std::unique_ptr<ReplayWriter> recorder_;
    Replay replay_;
    std::string replayError_;
    uint64_t frames_ = 0;
    uint64_t lastHash_ = 0;

    // ---- windowed runs
    int RunWindowed();
    void WindowFrame(float dt);
    void HandleAppEvent(const eng::PlatformEvent& e);
    // Leaving the window or the app pauses a mission being driven, as its pause button does.
    void PauseDriving();
    eng::Window* window_ = nullptr;  // the rig's
    std::unique_ptr<eng::EventPump> pump_;
    std::unique_ptr<eng::InputRouter> input_;
    std::vector<eng::PlatformEvent> events_;
    std::string windowError_;
    bool quit_ = false;
    bool hidden_ = false;  // minimised: nothing to draw, so the loop idles
};

}  // namespace app

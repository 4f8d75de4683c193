// Scenario files: any text runs, stops with a message, or counts its expectations.
#include "app/ScenarioRunner.h"
#include "engine/core/World.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace {

// Gives the runner a real world and prefs in two maps, so commands and expectations act on live
// state, while scenes and screenshots fail with a message.
class Host : public app::ScenarioHost {
public:
    eng::World w;
    std::map<std::string, int> ints;
    std::map<std::string, float> floats;
    eng::World& world() override { return w; }
    // A fuzzed "frames 4000000" must not make one input take minutes.
    void StepFrames(int n) override {
        // Runs at most 3 steps a call, and none for a zero or negative count.
        for (int i = 0; i < std::min(n, 3); ++i) w.Step(frameStep());
    }
    float frameStep() const override { return 0.02f; }
    bool LoadScene(const std::string&, std::string& e) override {
        e = "no scenes here";
        return false;
    }
    bool IsControl(eng::Object* o) override { return o->name() == "Button"; }
    bool Click(eng::Object*, std::string&) override { return true; }
    bool Hold(eng::Object*, std::string&) override { return true; }
    bool Release(eng::Object*, std::string&) override { return true; }
    std::optional<std::string> ReadText(eng::Object* o) override { return o->name(); }
    // The key is looked up with count first, because operator[] would create a missing one as 0
    // and HasPref would then report it as set.
    int PrefInt(const std::string& k, int d) override { return ints.count(k) ? ints[k] : d; }
    float PrefFloat(const std::string& k, float d) override { return floats.count(k) ? floats[k] : d; }
    void SetPrefInt(const std::string& k, int v) override { ints[k] = v; }
    void SetPrefFloat(const std::string& k, float v) override { floats[k] = v; }
    // Any kind other than "int" is looked up among the floats.
    bool HasPref(const std::string& kind, const std::string& k) override { return kind == "int" ? ints.count(k) > 0 : floats.count(k) > 0; }
    bool Key(const std::string&, bool, std::string&) override { return true; }
    bool Screenshot(const std::string&, std::string& e) override {
        e = "no window";
        return false;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A new host for each input, so no object or pref carries over and a failing input can be
    // replayed alone.
    Host host;
    eng::Object* canvas = host.w.CreateObject("Canvas");
    // IsControl accepts this name, which lets scripts get past that check.
    host.w.CreateObject("Button", canvas);
    std::ostringstream out;
    app::ScenarioRunner runner(host, out);
    runner.RunText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.scn");
    return 0;
}

/*
 * Runs small scenario scripts through ScenarioRunner and checks both the returned counts and the
 * printed report. FakeHost supplies a bare world in which one Gauge, on Money under Hud, serves as
 * control, text and target of fields and operations. A failed expectation is counted and the
 * script goes on, while a wrong name or value aborts it. Scripts run within one test share the
 * host, so its world, time and preferences carry over, but the output starts empty.
 */
#include "app/ScenarioRunner.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

using namespace eng;

namespace {

struct Gauge : Component {
    int32_t hp = 100;
    std::string label = "T$0";
    int clicks = 0;
    bool disabled = false;
};

// SetUp calls this for each test, so with several tests in one process the same names are
// registered again in the shared registry.
void RegisterGauge() {
    RegisterComponent<Gauge>("Gauge", [](TypeBuilder<Gauge>& f) {
        f.Field("hp", &Gauge::hp);
        f.Field("label", &Gauge::label);
        f.Field("disabled", &Gauge::disabled);
        f.Field("clicks", &Gauge::clicks);
        f.Operation("Hit", [](Gauge& g, const Json& a) {
            g.hp -= a.at(0).get<int>();
            // Gives the script a log line to count: in the first test 101 - 60 leaves 41, which is
            // below 50.
            if (g.hp < 50) LogInfo("cargo!!!");
            return Json(g.hp);
        });
    });
    // Does not check its arguments: with none, at(0) throws, and the runner has to turn that into
    // an error line.
    TypeRegistry::Get().AddStaticOperation("Test.Double", [](const Json& a) { return Json(a.at(0).get<int>() * 2); });
}

// A host over a bare world: the gauge's label stands in for a text, its clicks for a button.
class FakeHost : public app::ScenarioHost {
public:
    World w;
    std::map<std::string, int> ints;
    std::map<std::string, float> floats;
    World& world() override { return w; }
    // Each frame moves the world on by 0.02 s, so one second of script time is 50 frames.
    void StepFrames(int n) override {
        for (int i = 0; i < n; ++i) w.Step(frameStep());
    }
    float frameStep() const override { return 0.02f; }
    // Always refuses, which is enough to test how a failed load is reported.
    bool LoadScene(const std::string& name, std::string& err) override {
        err = "no scene \"" + name + "\"";
        return false;
    }
    bool IsControl(Object* o) override { return o->GetComponent<Gauge>() != nullptr; }
    // A refusal changes nothing and explains itself in err. A click that is taken shows in two
    // fields, clicks and hp, so a script can check either.
    bool Click(Object* o, std::string& err) override {
        auto* g = o->GetComponent<Gauge>();
        if (g->disabled) {
            err = "\"" + o->name() + "\" does not take input now";
            return false;
        }
        ++g->clicks;
        g->hp += 1;
        return true;
    }
    bool Hold(Object* o, std::string& e) override { return Click(o, e); }
    bool Release(Object*, std::string&) override { return true; }
    std::optional<std::string> ReadText(Object* o) override {
        if (auto* g = o->GetComponent<Gauge>()) return g->label;
        return std::nullopt;
    }
    // The count check keeps a read from creating the key, as operator[] would; otherwise HasPref
    // would report a preference that was merely asked for.
    int PrefInt(const std::string& k, int d) override { return ints.count(k) ? ints[k] : d; }
    float PrefFloat(const std::string& k, float d) override { return floats.count(k) ? floats[k] : d; }
    void SetPrefInt(const std::string& k, int v) override { ints[k] = v; }
    void SetPrefFloat(const std::string& k, float v) override { floats[k] = v; }
    bool HasPref(const std::string& kind, const std::string& k) override { return kind == "int" ? ints.count(k) > 0 : floats.count(k) > 0; }
    bool Screenshot(const std::string&, std::string& err) override {
        err = "no window";
        return false;
    }
    bool Key(const std::string&, bool, std::string& err) override {
        err = "no window";
        return false;
    }
};

class ScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGauge();
        // The parent lets scripts name the gauge both as Money and as Hud/Money. Having no Gauge
        // itself, Hud also serves as an object that is no control.
        Object* hud = host.w.CreateObject("Hud");
        host.w.CreateObject("Money", hud)->AddComponent<Gauge>();
    }
    app::ScenarioResult Run(const std::string& text) {
        out.str("");
        app::ScenarioRunner r(host, out);
        return r.RunText(text, "t.scn");
    }
    FakeHost host;
    std::ostringstream out;
};

TEST_F(ScenarioTest, CommandsQueriesAndExpectations) {
    // Time comes to 3 + 50 frames of 0.02 s, which is 1.06. The gauge goes from 100 to 101 by the
    // press and to 41 by the hit.
    const auto r = Run(R"(
# comments and blank lines are skipped
frames 3
seconds 1
expect time ~= 1.06 0.001
press Money
expect get Hud/Money Gauge.hp == 101
set Money Gauge.label "T$1,000"
expect text Money == "T$1,000"
call Money Gauge.Hit 60
expect log "cargo!!!" == 1
expect call Test.Double 21 == 42
setpref float playerMoney 999.6
expect pref float playerMoney ~= 999.6 0.001
expect pref int CLevel == null
expect exists Nothing == false
expect active Hud/Money == true
get Money Gauge.hp
)");
    EXPECT_TRUE(r.ok()) << out.str();
    // Only the nine expect lines count as passed; other commands add nothing.
    EXPECT_EQ(r.passed, 9) << out.str();
    EXPECT_NE(out.str().find("get Money Gauge.hp = 41"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("scenario: 9 passed, 0 failed"), std::string::npos);
}

TEST_F(ScenarioTest, FailedExpectationCountsAndGoesOn) {
    const auto r = Run("expect get Money Gauge.hp == 5\nexpect get Money Gauge.hp == 100\n");
    EXPECT_EQ(r.failed, 1);
    EXPECT_EQ(r.passed, 1);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(out.str().find("FAIL t.scn:1: expected == 5, got 100"), std::string::npos) << out.str();
}

TEST_F(ScenarioTest, TyposStopWithTheNameAndTheLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    // Every case must abort. The frame limit of 4320000 is the 86400 s limit at 0.02 s a frame,
    // and 1e39 is refused because a float ends near 3.4e38.
    const Case cases[] = {
        {"frames 1\npress Mony\n", "ERROR t.scn:2: no object \"Mony\""},
        {"get Money Gauge.hpp\n", "ERROR t.scn:1: Gauge has no field \"hpp\""},
        {"get Money Gauje.hp\n", "ERROR t.scn:1: no component type \"Gauje\""},
        {"set Money Gauge.hp \"x\"\n", "ERROR t.scn:1: Gauge.hp: expected int, got string \"x\""},
        {"call Money Gauge.Hitt 1\n", "ERROR t.scn:1: Gauge has no operation \"Hitt\""},
        {"jump 3\n", "ERROR t.scn:1: unknown query \"jump\""},
        {"load Nowhere\n", "ERROR t.scn:1: no scene \"Nowhere\""},
        {"press Hud\n", "ERROR t.scn:1: \"Hud\" is no control"},
        // Numbers a conversion would take wrongly, or silently.
        {"wait nan time > 1\n", "ERROR t.scn:1: wait needs a number, got \"nan\""},
        {"wait 1e300 time > 1\n", "ERROR t.scn:1: wait must be between 0 and 86400, got 1e300"},
        {"seconds 1e30\n", "ERROR t.scn:1: seconds must be between 0 and 86400, got 1e30"},
        {"seconds inf\n", "ERROR t.scn:1: seconds needs a number, got \"inf\""},
        {"frames -5\n", "ERROR t.scn:1: frames must be between 0 and 4320000, got -5"},
        {"frames abc\n", "ERROR t.scn:1: frames needs a whole number, got \"abc\""},
        {"frames 2.5\n", "ERROR t.scn:1: frames needs a whole number, got \"2.5\""},
        {"setpref int A 99999999999\n", "ERROR t.scn:1: setpref int must be between -2147483648 and 2147483647, got 99999999999"},
        {"setpref float A 1e39\n", "ERROR t.scn:1: setpref float must be between"},
        {"timescale -1\n", "ERROR t.scn:1: timescale must be between 0 and 100, got -1"},
        {"expect time ~= 1 x\n", "ERROR t.scn:1: the tolerance needs a number, got \"x\""},
        // Syntax and names.
        {"print \"abc\n", "ERROR t.scn:1: unterminated quote"},
        {"expect get Money Gauge.hp == [1, 2\n", "ERROR t.scn:1: unclosed [ or {"},
        {"call Test.Tripple 3\n", "ERROR t.scn:1: no operation \"Test.Tripple\""},
        {"call Test.Double\n", "ERROR t.scn:1: Test.Double: "},
    };
    for (const Case& c : cases) {
        const auto r = Run(c.script);
        EXPECT_TRUE(r.aborted) << c.script;
        EXPECT_NE(out.str().find(c.message), std::string::npos) << c.script << "\n" << out.str();
    }
}

TEST_F(ScenarioTest, OneErrorLineWithOnePrefix) {
    const auto r = Run("call Test.Double\n");
    EXPECT_TRUE(r.aborted);
    // The operation's name must stand before the message once, even if more than one layer reports
    // the failure.
    EXPECT_EQ(out.str().find("Test.Double: Test.Double"), std::string::npos) << out.str();
}

TEST_F(ScenarioTest, PressOnADisabledControlDoesNothingAndGoesOn) {
    // A refused press is only a note, so the later lines still run; timescale without a value
    // prints the current one.
    const auto r = Run("set Money Gauge.disabled true\npress Money\nexpect get Money Gauge.clicks == 0\ntimescale\n");
    EXPECT_TRUE(r.ok()) << out.str();
    EXPECT_NE(out.str().find("note line 2: press did nothing: \"Money\" does not take input now"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("timescale = 1"), std::string::npos) << out.str();
}

TEST(ScenarioFile, AFolderIsNoScript) {
    FakeHost host;
    std::ostringstream out;
    app::ScenarioRunner r(host, out);
    // On some platforms a folder opens like a file and reads as empty, and an empty script would
    // pass.
    EXPECT_FALSE(r.RunFile(::testing::TempDir()).ok());
    EXPECT_NE(out.str().find("(a folder, not a file)"), std::string::npos) << out.str();
}

TEST_F(ScenarioTest, WaitStepsUntilTrueOrTimesOut) {
    auto r = Run("wait 2 time >= 0.5\n");
    EXPECT_TRUE(r.ok()) << out.str();
    // The wait ends on the first frame at or past 0.5 s, so the time may be over by up to one step
    // of 0.02 s.
    EXPECT_NEAR(host.w.time().time, 0.5, 0.021);
    // Nothing changes hp here, so the wait runs out and counts as a failed expectation.
    r = Run("wait 0.1 get Money Gauge.hp == 0\n");
    EXPECT_EQ(r.failed, 1);
    EXPECT_NE(out.str().find("not true within 0.1 s (now 100)"), std::string::npos) << out.str();
}

}  // namespace

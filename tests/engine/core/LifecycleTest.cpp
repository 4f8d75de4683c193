/*
 * Pins down when the world calls each component hook, and how activity, destruction and scene
 * changes alter that. A probe component appends its id and hook name to one global log, and the
 * tests compare that log with the exact sequence they expect. Creating and enabling happen inside
 * the call that causes them, while starting and updating wait for Step. The log outlives each
 * test, so the fixture empties it before every one.
 */
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace eng;

namespace {

std::vector<std::string> g_log;

// The id prefix tells apart probes that write to the same log, as in "a.start" and "late.start".
struct Probe : Component {
    std::string id;
    explicit Probe(std::string i = "p") : id(std::move(i)) {}
    void OnCreate() override { g_log.push_back(id + ".create"); }
    void OnEnable() override { g_log.push_back(id + ".enable"); }
    void OnStart() override { g_log.push_back(id + ".start"); }
    void OnFixedUpdate() override { g_log.push_back(id + ".fixed"); }
    void OnUpdate() override { g_log.push_back(id + ".update"); }
    void OnLateUpdate() override { g_log.push_back(id + ".late"); }
    void OnDisable() override { g_log.push_back(id + ".disable"); }
    void OnDestroy() override { g_log.push_back(id + ".destroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    World world{7};
};

TEST_F(LifecycleTest, FirstFrameRunsCreateEnableStartThenFixedUpdateLate) {
    Object* o = world.CreateObject("A");
    o->AddComponent<Probe>("a");
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.create", "a.enable"}));
    g_log.clear();
    // Start is held back until the first frame, and it comes before the fixed step in that same
    // frame.
    world.Step(0.02f);  // exactly one fixed step
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.start", "a.fixed", "a.update", "a.late"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersCreationUntilActivated) {
    Object* o = world.CreateObject("A");
    // Deactivated before the component is added; otherwise AddComponent would run create and
    // enable straight away.
    o->SetActive(false);
    o->AddComponent<Probe>("a");
    world.Step(0.02f);
    EXPECT_TRUE(g_log.empty());
    o->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.create", "a.enable"}));
}

TEST_F(LifecycleTest, ReactivationRunsEnableAgainButNotCreateOrStart) {
    Object* o = world.CreateObject("A");
    o->AddComponent<Probe>("a");
    world.Step(0.02f);
    g_log.clear();
    o->SetActive(false);
    o->SetActive(true);
    // One millisecond is too short for a fixed step, so no "fixed" entry is expected here or in
    // the other tests that use this step.
    world.Step(0.001f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.disable", "a.enable", "a.update", "a.late"}));
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildrenAndActiveFlagsDiffer) {
    Object* p = world.CreateObject("P");
    Object* c = world.CreateObject("C", p);
    c->AddComponent<Probe>("c");
    p->SetActive(false);
    // The child's own flag is untouched when its parent is switched off; only the combined state
    // changes. That is how the child comes back on by itself once the parent is active again.
    EXPECT_TRUE(c->activeSelf());
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_EQ(g_log.back(), "c.disable");
    p->SetActive(true);
    EXPECT_EQ(g_log.back(), "c.enable");
}

TEST_F(LifecycleTest, DisabledComponentSkipsStartUntilEnabled) {
    Object* o = world.CreateObject("A");
    auto* p = o->AddComponent<Probe>("a");
    // AddComponent has already enabled the probe, so the log shows enable followed by disable, and
    // the pending start is held over.
    p->SetEnabled(false);
    world.Step(0.02f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.create", "a.enable", "a.disable"}));
    g_log.clear();
    p->SetEnabled(true);
    world.Step(0.001f);
    // The delayed start happens in the first frame after enabling, just before that frame's
    // update.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.enable", "a.start", "a.update", "a.late"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndHandlesGoEmpty) {
    Object* o = world.CreateObject("A");
    Object* child = world.CreateObject("B", o);
    auto* p = o->AddComponent<Probe>("a");
    // Handles to the object, to its child and to its component, so the test sees all three go
    // empty from one Destroy call on the parent.
    Ref<Object> ro = o, rc = child;
    Ref<Probe> rp = p;
    world.Destroy(o);
    EXPECT_TRUE(ro);  // still there until the frame ends
    world.Step(0.001f);
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rp);
    EXPECT_EQ(g_log.back(), "a.destroy");
    EXPECT_EQ(world.Find("A"), nullptr);
}

// Creates a new object and asks for its own destruction in the middle of an update pass.
// Destruction waits for the end of the frame, so this component is still valid while OnUpdate
// returns.
struct Spawner : Component {
    bool spawned = false;
    void OnUpdate() override {
        if (spawned) return;
        spawned = true;
        world().CreateObject("late")->AddComponent<Probe>("late");
        world().Destroy(object());
    }
};

TEST_F(LifecycleTest, ObjectsCreatedDuringUpdateStartNextFrame) {
    world.CreateObject("S")->AddComponent<Spawner>();
    world.Step(0.001f);
    // Created and enabled at once, but not updated in the pass that made it.
    EXPECT_EQ(g_log, (std::vector<std::string>{"late.create", "late.enable"}));
    g_log.clear();
    world.Step(0.001f);
    // The spawner is gone by now, so this second frame belongs to the new probe alone.
    EXPECT_EQ(g_log, (std::vector<std::string>{"late.start", "late.update", "late.late"}));
}

TEST_F(LifecycleTest, FindByNamePathTagAndType) {
    Object* canvas = world.CreateObject("Canvas");
    Object* panel = world.CreateObject("Panel", canvas);
    Object* label = world.CreateObject("Label", panel);
    label->SetTag("Cargo");
    label->AddComponent<Probe>("l");
    EXPECT_EQ(world.Find("Canvas/Panel/Label"), label);
    EXPECT_EQ(canvas->FindChild("Panel/Label"), label);
    EXPECT_EQ(canvas->FindDescendant("Label"), label);
    EXPECT_EQ(world.FindWithTag("Cargo"), label);
    EXPECT_EQ(canvas->GetComponentInChildren<Probe>(), label->GetComponent<Probe>());
    // The upward search begins at the object itself, so it finds a component on the starting
    // object.
    EXPECT_EQ(label->GetComponentInParent<Probe>(), label->GetComponent<Probe>());
    panel->SetActive(false);
    // Label's own flag is still on, but an inactive parent is enough to hide it from a path
    // search. Passing true, as in the next check, brings it back.
    EXPECT_EQ(world.Find("Canvas/Panel/Label"), nullptr);
    EXPECT_EQ(world.Find("Canvas/Panel/Label", true), label);
    EXPECT_EQ(canvas->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_NE(canvas->GetComponentInChildren<Probe>(true), nullptr);
    EXPECT_EQ(world.FindObjectsOfType<Probe>(true).size(), 1u);
}

TEST_F(LifecycleTest, SceneLoadReplacesSceneKeepsPersistentAndFiresEvent) {
    // The builder hands its roots back through the vector and reports failure through its return
    // value and the error text. It builds prototypes, so no component code runs while a scene is
    // only half made; the world brings the roots to life after success.
    world.SetSceneBuilder([](World& w, const std::string& name, std::vector<Object*>& roots, std::string& err) {
        if (name == "Bad") {
            // The root is handed over before the failure, so the test covers a build that leaves
            // something behind.
            roots.push_back(w.CreatePrototype("half"));
            err = "Bad is broken";
            return false;
        }
        Object* r = w.CreatePrototype(name + "Root");
        r->AddComponent<Probe>(name);
        roots.push_back(r);
        return true;
    });
    Object* keep = world.CreateObject("Keep");
    world.KeepAcrossScenes(keep);
    std::string loaded;
    world.AddSceneLoadedListener([&](const std::string& n) { loaded = n; });
    ASSERT_TRUE(world.LoadSceneNow("One"));
    EXPECT_EQ(loaded, "One");
    EXPECT_NE(world.Find("OneRoot"), nullptr);
    // LoadScene only asks for the change and the next Step carries it out, whereas LoadSceneNow
    // has finished by the time it returns.
    world.LoadScene("Two");
    world.Step(0.001f);
    EXPECT_EQ(world.Find("OneRoot"), nullptr);
    EXPECT_NE(world.Find("TwoRoot"), nullptr);
    EXPECT_NE(world.Find("Keep"), nullptr);
    EXPECT_EQ(loaded, "Two");
    std::string err;
    EXPECT_FALSE(world.LoadSceneNow("Bad", &err));
    EXPECT_EQ(err, "Bad is broken");
    EXPECT_NE(world.Find("TwoRoot"), nullptr);  // the running scene stays
    // Searching inactive objects as well shows that the failed build left nothing to be found by
    // name.
    EXPECT_EQ(world.Find("half", true), nullptr);
}

}  // namespace

/*
 * Writes scene JSON to disk, loads it through the world and checks the objects that result. The
 * first test follows one scene from text to field values, resolved references and lifecycle
 * events. The second rewrites one scene file between loads to show that each load reflects the
 * file's present text. Both read the outcome from live components, so they cover parsing, building
 * and activation together.
 */
#include "ContentFixture.h"

using namespace eng;

namespace contenttest {
namespace {

TEST_F(ContentTest, SceneLoadsEveryValueKindAndReference) {
    // References are paths that start at a scene root. A component field may name its component
    // after a colon, as in "Canvas/Marker:Beacon", or give just the object, as in
    // "Canvas/PanelMission", and then the field's own type picks the component. Both null and ""
    // leave a reference empty.
    Write("scenes/Town.json", R"({ "objects": [
      { "name": "Canvas", "tag": "UI", "children": [
          { "name": "PanelMission", "active": false, "components": [ { "type": "Beacon", "fields": { "id": 3 } } ] },
          { "name": "Marker", "components": [ { "type": "Beacon", "enabled": false, "fields": { "id": 4, "link": "Canvas" } } ] } ] },
      { "name": "Manager", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
        "components": [ { "type": "Probe", "fields": {
          "count": -12, "speed": 2.25, "on": true, "label": "Grüße", "mode": "Drive",
          "offset": [4, 5, 6], "tint": "#FF000080",
          "target": "Canvas/PanelMission", "beacon": "Canvas/Marker:Beacon",
          "stops": [ { "order": 1, "place": "Canvas", "beacon": "Canvas/PanelMission" },
                     { "order": 2, "place": null, "beacon": "" } ],
          "numbers": [3, 1, 2] } } ] }
    ] })");

    ASSERT_TRUE(world_.LoadSceneNow("Town"));
    EXPECT_EQ(world_.sceneName(), "Town");
    Object* canvas = world_.Find("Canvas");
    // The second argument lets the search reach inactive objects; the panel is inactive in the
    // scene.
    Object* panel = world_.Find("Canvas/PanelMission", true);
    Object* marker = world_.Find("Canvas/Marker");
    Object* manager = world_.Find("Manager");
    ASSERT_TRUE(canvas && panel && marker && manager);
    EXPECT_FALSE(canvas->isPrototype());
    EXPECT_EQ(canvas->tag(), "UI");
    EXPECT_EQ(manager->tag(), "Untagged");
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(manager->transform().localPosition(), (Vec3{1, 2, 3}));
    EXPECT_NEAR(manager->transform().localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(manager->transform().localScale(), (Vec3{2, 2, 2}));

    auto* p = manager->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, -12);
    EXPECT_FLOAT_EQ(p->speed, 2.25f);
    EXPECT_TRUE(p->on);
    EXPECT_EQ(p->label, "Grüße");
    EXPECT_EQ(p->mode, Mode::Drive);
    EXPECT_EQ(p->offset, (Vec3{4, 5, 6}));
    EXPECT_FLOAT_EQ(p->tint.r, 1);
    EXPECT_FLOAT_EQ(p->tint.g, 0);
    // The last two hex digits are alpha: 0x80 is 128, so 128 / 255, about 0.502.
    EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(p->target.get(), panel);
    EXPECT_EQ(p->beacon.get(), marker->GetComponent<Beacon>());
    ASSERT_EQ(p->stops.size(), 2u);
    EXPECT_EQ(p->stops[0].order, 1);
    EXPECT_EQ(p->stops[0].place.get(), canvas);
    EXPECT_EQ(p->stops[0].beacon.get(), panel->GetComponent<Beacon>());
    EXPECT_FALSE(p->stops[1].place);
    EXPECT_FALSE(p->stops[1].beacon);
    EXPECT_EQ(p->numbers, (std::vector<int32_t>{3, 1, 2}));
    EXPECT_TRUE(p->templates.empty());  // unset fields keep the constructor's defaults

    auto* disabled = marker->GetComponent<Beacon>();
    EXPECT_FALSE(disabled->enabled());
    EXPECT_EQ(disabled->id, 4);
    EXPECT_EQ(disabled->link.get(), canvas);

    // One creation pass over the whole scene, then one enabling pass; the inactive panel
    // and the disabled marker are not enabled.
    EXPECT_EQ(Events(), (std::vector<std::string>{"create Marker", "create Manager", "enable Manager"}));
    // A further frame adds no event: the panel's Beacon stays uncreated for as long as its object
    // is inactive.
    world_.Step(0.02f);
    EXPECT_EQ(Events().size(), 3u);
    EXPECT_TRUE(LoggedErrors().empty());
}

// A reloaded scene may reuse the document it was built from, but only while its file holds
// the same text: an edit of the same length, made within the file clock's tick, is seen.
TEST_F(ContentTest, AReloadedSceneIsBuiltFromTheFileAsItIsNow) {
    // Single-digit counts keep every version of the text equally long, so file size cannot give an
    // edit away.
    auto scene = [](int count) {
        return R"({ "objects": [ { "name": "P", "components": [ { "type": "Probe", "fields": { "count": )" +
               std::to_string(count) + " } } ] } ] }";
    };
    // The second 1 writes identical text, the case where reuse is allowed; the steps to 2 and to 3
    // each change one character and must show up in the field.
    for (int count : {1, 1, 2, 3}) {
        Write("scenes/Again.json", scene(count));
        ASSERT_TRUE(world_.LoadSceneNow("Again"));
        EXPECT_EQ(world_.Find("P")->GetComponent<Probe>()->count, count);
    }
    // Cut off in mid-array, so it cannot parse. The load has to fail even though an earlier good
    // version was just built.
    Write("scenes/Again.json", "{ \"objects\": [ ");
    EXPECT_FALSE(world_.LoadSceneNow("Again")) << "a file broken since is not taken from memory";
}

}  // namespace
}  // namespace contenttest

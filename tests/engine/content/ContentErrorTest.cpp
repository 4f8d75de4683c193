/*
 * Feeds a table of broken scenes and templates to the loader and checks the exact message for
 * each. A good scene is loaded first and must survive all the failures that follow. Each case
 * writes its files and then loads twice, once taking the error as a string and once leaving it to
 * the log. After both attempts the scene name, the object, the lifecycle events and the object
 * count are compared with what they were, so the cases build on each other and their order matters
 * for the count.
 */
#include "ContentFixture.h"

using namespace eng;

namespace contenttest {
namespace {

// One row of the table. The paths in files are relative to the content folder, and scene is the
// name passed to the load, so a row's scene file must be scenes/<scene>.json. The last field
// defaults to 0 and is given only where a row leaves a finished template behind.
struct BadContent {
    const char* scene;
    std::vector<std::pair<std::string, std::string>> files;
    std::string message;  // "<root>" stands for the content folder
    size_t cachedTemplateObjects = 0;  // good templates built on the way stay cached
};

// Replaces the first marker only, which is enough as no message has two; 6 is the length of
// "<root>". Text without a marker comes back unchanged.
std::string WithRoot(std::string s, const std::filesystem::path& root) {
    const size_t at = s.find("<root>");
    return at == std::string::npos ? s : s.replace(at, 6, root.string());
}

TEST_F(ContentTest, ABadFileStopsTheLoadWithOneMessageAndKeepsTheSceneRunning) {
    Write("scenes/Good.json", R"({ "objects": [ { "name": "Keeper", "components": [ { "type": "Probe", "fields": { "count": 1 } } ] } ] })");
    ASSERT_TRUE(world_.LoadSceneNow("Good"));
    // The address is kept, not just the name: a scene torn down and built again would also have a
    // Keeper, but a different object.
    Object* keeper = world_.Find("Keeper");
    // A copy, because Events() returns the live list and a reference would always equal itself.
    const std::vector<std::string> events = Events();
    size_t objects = world_.objectCount();

    // Left open inside the components list of PanelMission. A row adds one component and closes
    // the rest with "] } ] } ] }", so its error must name the nested path Canvas/PanelMission.
    const std::string canvas = R"({ "objects": [ { "name": "Canvas", "components": [ { "type": "Beacon" } ], "children": [ { "name": "PanelMission", "components": [ )";
    const BadContent cases[] = {
        {"BadJson", {{"scenes/BadJson.json", "{ \"objects\": [\n  { \"name\": \"A\" }\n  { \"name\": \"B\" } ] }"}},
         "content/scenes/BadJson.json: invalid JSON at line 3, column 3: syntax error while parsing array - unexpected '{'; expected ']'"},
        {"UnknownType", {{"scenes/UnknownType.json", canvas + R"({ "type": "Buton" } ] } ] } ] })"}},
         "content/scenes/UnknownType.json: object \"Canvas/PanelMission\": unknown component type \"Buton\""},
        {"UnknownField", {{"scenes/UnknownField.json", canvas + R"({ "type": "Probe", "fields": { "cout": 1 } } ] } ] } ] })"}},
         "content/scenes/UnknownField.json: object \"Canvas/PanelMission\", component Probe, field 'cout': Probe has no such field"},
        {"WrongType", {{"scenes/WrongType.json", canvas + R"({ "type": "Probe", "fields": { "on": 1 } } ] } ] } ] })"}},
         "content/scenes/WrongType.json: object \"Canvas/PanelMission\", component Probe, field 'on': expected bool, got int 1"},
        {"WrongInRecord", {{"scenes/WrongInRecord.json", R"({ "objects": [ { "name": "M", "components": [ { "type": "Probe", "fields": { "stops": [ { "order": "x" } ] } } ] } ] })"}},
         "content/scenes/WrongInRecord.json: object \"M\", component Probe, field 'stops': [0]: field 'order': expected int, got string \"x\""},
        {"Dangling", {{"scenes/Dangling.json", canvas + R"({ "type": "Probe", "fields": { "target": "Canvas/Panel" } } ] } ] } ] })"}},
         "content/scenes/Dangling.json: object \"Canvas/PanelMission\", component Probe, field 'target': no object \"Canvas/Panel\" in this file"},
        {"NoSuchComponent", {{"scenes/NoSuchComponent.json", R"({ "objects": [ { "name": "M", "components": [ { "type": "Probe", "fields": { "beacon": "M:Beacon" } } ] } ] })"}},
         "content/scenes/NoSuchComponent.json: object \"M\", component Probe, field 'beacon': object \"M\" has no Beacon"},
        {"TypoInRefType", {{"scenes/TypoInRefType.json", R"({ "objects": [ { "name": "M", "components": [ { "type": "Beacon" }, { "type": "Probe", "fields": { "beacon": "M:Becon" } } ] } ] })"}},
         "content/scenes/TypoInRefType.json: object \"M\", component Probe, field 'beacon': unknown component type \"Becon\""},
        {"MissingTemplate", {{"scenes/MissingTemplate.json", R"({ "objects": [ { "template": "markers/Nope", "name": "Goal" } ] })"}},
         "content/scenes/MissingTemplate.json: object \"Goal\": no template \"markers/Nope\" (looked for <root>/templates/markers/Nope.json)"},
        {"MissingResource", {{"scenes/MissingResource.json", R"({ "objects": [ { "name": "M", "components": [ { "type": "Probe", "fields": { "templates": ["@Nope"] } } ] } ] })"}},
         "content/scenes/MissingResource.json: object \"M\", component Probe, field 'templates': no template \"Nope\" (looked for <root>/templates/Nope.json)"},
        {"Cycle",
         {{"templates/CycleA.json", R"({ "object": { "template": "CycleB", "name": "CycleA" } })"},
          {"templates/CycleB.json", R"({ "object": { "name": "CycleB", "children": [ { "template": "CycleA", "name": "Back" } ] } })"},
          {"scenes/Cycle.json", R"({ "objects": [ { "template": "CycleA" } ] })"}},
         "content/templates/CycleB.json: object \"CycleB/Back\": template cycle: \"CycleA\" -> \"CycleB\" -> \"CycleA\""},
        {"UsesBrokenTemplate",
         {{"templates/Broken.json", R"({ "object": { "name": "Broken", "components": [ { "type": "Beacon", "fields": { "id": 1.5 } } ] } })"},
          {"scenes/UsesBrokenTemplate.json", R"({ "objects": [ { "template": "Broken" } ] })"}},
         "content/templates/Broken.json: object \"Broken\", component Beacon, field 'id': expected int, got float 1.5"},
        {"UnknownObjectKey", {{"scenes/UnknownObjectKey.json", R"({ "objects": [ { "name": "Truck", "positon": [0, 0, 0] } ] })"}},
         "content/scenes/UnknownObjectKey.json: object \"Truck\": unknown key \"positon\" in an object (known: name, tag, active, position, rotation, scale, components, children)"},
        {"BadPosition", {{"scenes/BadPosition.json", R"({ "objects": [ { "name": "Truck", "position": [0, 0] } ] })"}},
         "content/scenes/BadPosition.json: object \"Truck\", key 'position': expected [x, y, z], got list [0,0]"},
        {"UnknownComponentKey", {{"scenes/UnknownComponentKey.json", R"({ "objects": [ { "name": "M", "components": [ { "type": "Beacon", "feilds": {} } ] } ] })"}},
         "content/scenes/UnknownComponentKey.json: object \"M\", component Beacon: unknown key \"feilds\" in a component (known: type, enabled, fields)"},
        {"DuplicateKey", {{"scenes/DuplicateKey.json", R"({ "objects": [ { "name": "M", "components": [ { "type": "Beacon", "fields": { "id": 1, "id": 2 } } ] } ] })"}},
         "content/scenes/DuplicateKey.json: key \"id\" appears twice in one record"},
        {"BadOverride",
         {{"templates/Plain.json", R"({ "object": { "name": "Plain", "components": [ { "type": "Beacon" } ] } })"},
          {"scenes/BadOverride.json", R"({ "objects": [ { "template": "Plain", "overrides": { "Lamp:Beacon": { "id": 2 } } } ] })"}},
         "content/scenes/BadOverride.json: object \"Plain\", override \"Lamp:Beacon\": the instance has no child \"Lamp\"", 1},
        {"Nowhere", {}, "no scene \"Nowhere\" (looked for <root>/scenes/Nowhere.json)"},
    };
    for (const BadContent& c : cases) {
        SCOPED_TRACE(c.scene);
        for (auto& [path, text] : c.files) Write(path, text);
        // Drops what the previous row logged, so the checks below see this row alone.
        ClearLog();
        std::string error;
        EXPECT_FALSE(world_.LoadSceneNow(c.scene, &error));
        const std::string expected = WithRoot(c.message, root_);
        EXPECT_EQ(error, expected);
        // One message: to the caller that takes it, else to the log.
        EXPECT_TRUE(LoggedErrors().empty());
        // The same load without an error string. It must fail with the same text, so a first
        // failed attempt leaves nothing that changes the second.
        EXPECT_FALSE(world_.LoadSceneNow(c.scene));
        EXPECT_EQ(LoggedErrors(), std::vector<std::string>{expected});
        // The old scene runs on as it was, and nothing of the failed build is left.
        EXPECT_EQ(world_.sceneName(), "Good");
        EXPECT_EQ(world_.Find("Keeper"), keeper);
        // Beacon and Probe record their creation, so this also shows that a cached template such
        // as Plain runs no lifecycle calls.
        EXPECT_EQ(Events(), events);
        // The total grows and is never reset, since a cached template stays for the later rows.
        // BadOverride adds 1 for its two loads together: the second one reuses the template.
        objects += c.cachedTemplateObjects;
        EXPECT_EQ(world_.objectCount(), objects);
    }
    world_.Step(0.02f);
    // 1 comes from Good.json; a Probe made afresh would have its default of 7.
    EXPECT_EQ(keeper->GetComponent<Probe>()->count, 1);
}

}  // namespace
}  // namespace contenttest

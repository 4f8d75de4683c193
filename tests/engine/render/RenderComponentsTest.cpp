/*
 * Fills render components from JSON through their registered field tables, then watches which
 * components a world's registry lists as they are enabled, disabled and destroyed. The first test
 * needs the type registration call before any lookup by name, because the field tables it reads
 * come from those lookups. The second keeps one pointer to the registry and reads it after each
 * change, so it also shows that the same registry object is updated in place. No window is opened
 * here.
 */
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Halo.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

TEST(RenderTypes, ContentCanAuthorEveryRenderComponent) {
    RegisterRenderTypes();
    for (const char* name : {"MeshRenderer", "Camera", "Light", "RenderSettings", "PostProcessVolume",
                             "ParticleEmitter", "Halo"})
        EXPECT_NE(FindTypeInfo(name), nullptr) << name;

    World world;
    Object* o = world.CreateObject("Map Camera");
    auto* cam = o->AddComponent<Camera>();
    const TypeInfo* t = FindTypeInfo("Camera");
    ReadFields(t->fields, cam,
               Json::parse(R"({"orthographic": true, "orthographicSize": 500, "farClipPlane": 300,
                               "clearFlags": "SolidColor", "rect": [0, 0, 0.5, 0.5], "targetTexture": "Map"})"),
               nullptr, "Camera");
    EXPECT_TRUE(cam->orthographic);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 500);
    EXPECT_FLOAT_EQ(cam->farClipPlane, 300);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(cam->targetTexture, "Map");

    auto* r = o->AddComponent<MeshRenderer>();
    ReadFields(FindTypeInfo("MeshRenderer")->fields, r,
               Json::parse(R"({"mesh": "Cylinder", "color": "#FF8000", "emission": [1, 1, 0.5], "isStatic": true})"),
               nullptr, "MeshRenderer");
    EXPECT_EQ(r->mesh, "Cylinder");
    // Hex 80 is 128, so green is 128/255, about 0.502, and not exactly 0.5.
    EXPECT_FLOAT_EQ(r->color.g, 128.0f / 255.0f);
    EXPECT_TRUE(r->isStatic);

    try {
        // Soft is not an accepted name here, so reading must throw, and the message must list the
        // names that are.
        ReadFields(FindTypeInfo("Light")->fields, o->AddComponent<Light>(), Json::parse(R"({"shadows": "Soft"})"),
                   nullptr, "Light");
        ADD_FAILURE() << "an unknown shadow kind was accepted";
    } catch (const FieldError& e) {
        EXPECT_NE(std::string(e.what()).find("None, Hard"), std::string::npos) << e.what();
    }
}

// The registry is what headless questions (the main camera, the scene's settings) and
// the render system read: only enabled components in active objects are in it.
TEST(RenderRegistryTest, FollowsEnablingActivationAndDestruction) {
    auto world = std::make_unique<World>();
    Object* o = world->CreateObject("Lamp");
    auto* r = o->AddComponent<MeshRenderer>();
    auto* h = o->AddComponent<Halo>();
    auto* s = world->CreateObject("Environment")->AddComponent<RenderSettings>();
    const render::RenderRegistry* reg = render::RenderRegistry::Find(*world);
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg->renderers.items().size(), 1u);
    EXPECT_EQ(reg->halos.items().size(), 1u);
    EXPECT_EQ(RenderSettings::Current(), s);

    h->SetEnabled(false);
    EXPECT_TRUE(reg->halos.empty());
    // The renderer itself stays enabled; its inactive object alone takes it out.
    o->SetActive(false);
    EXPECT_TRUE(reg->renderers.empty());
    o->SetActive(true);
    EXPECT_EQ(reg->renderers.items().front(), r);

    // Swap-removal keeps every slot right.
    std::vector<MeshRenderer*> more;
    for (int i = 0; i < 5; ++i) more.push_back(world->CreateObject("More")->AddComponent<MeshRenderer>());
    world->Destroy(more[1]->object());
    world->Destroy(r->object());
    world->Step(0.01f);
    // With the last item filling each hole, [r,0,1,2,3,4] becomes [r,0,4,2,3] and then [3,0,4,2].
    // Disabling 3 therefore removes an item that has itself been moved, which fails if its slot
    // was not updated.
    more[3]->SetEnabled(false);
    // One first renderer plus five more, less two destroyed and one disabled, leaves 3.
    EXPECT_EQ(reg->renderers.items().size(), 3u);
    for (MeshRenderer* m : {more[0], more[2], more[4]})
        EXPECT_NE(std::find(reg->renderers.items().begin(), reg->renderers.items().end(), m),
                  reg->renderers.items().end());

    // Once nothing is registered the world's registry goes (as when a world is destroyed).
    for (Object* root : std::vector<Object*>(world->roots())) world->Destroy(root);
    // The registry is looked up again only after a step, as the old pointer may no longer be used.
    world->Step(0.01f);
    EXPECT_EQ(render::RenderRegistry::Find(*world), nullptr);
}

}  // namespace

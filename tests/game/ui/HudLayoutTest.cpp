// Nothing on the world's screen covers anything else: texts (by their glyphs), icons,
// controls, plates and the minimap, in every camera view, at a desktop window, a 20:9 phone,
// a 4:3 tablet and a 21:9 wide screen, in each language and control scheme. The truck and its own HUD plate,
// seen from outside the cab, are kept clear of them too.
#include "engine/input/InputRouter.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Icons.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SteeringWheel.h"
#include "engine/ui/Text.h"
#include "engine/ui_render/GlyphAtlas.h"
#include "engine/ui_render/TextLayout.h"
#include "engine/ui_render/UiLayout.h"
#include "game/MyLocalization/GameLocalization.h"
#include "game/state/GameSaver.h"
#include "game/truck/CameraModeSwitch.h"
#include "game/truck/PlayerCar.h"
#include "game/ui/CarHud.h"
#include "game/ui/HintBubbles.h"
#include "game/ui/HudViews.h"
#include "game/ui/UIWorld.h"
#include "tests/game/missions/WorldFixture.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace {

using eng::UiElement;
using eng::UiLayout;
using eng::UiRect;
using eng::Vec2;

struct Box {
    std::string what;
    UiRect rect;
    int element = -1;
    // A plate carries what lies wholly on it (its texts and icons, siblings or not);
    // the minimap carries nothing but its own children.
    enum Kind { Ink, Control, Plate, Picture } kind = Ink;
};

bool Overlap(const UiRect& a, const UiRect& b) {
    constexpr float slack = 1;  // anti-aliased edges may touch
    return a.min.x + slack < b.max.x && b.min.x + slack < a.max.x && a.min.y + slack < b.max.y && b.min.y + slack < a.max.y;
}

UiRect Bounds(const eng::UiTransform2D& t, Vec2 lo, Vec2 hi) {
    const Vec2 c[] = {t.Apply(lo), t.Apply({hi.x, lo.y}), t.Apply({lo.x, hi.y}), t.Apply(hi)};
    UiRect r{c[0], c[0]};
    for (const Vec2& p : c) r.min = glm::min(r.min, p), r.max = glm::max(r.max, p);
    return r;
}

// The control an element belongs to (itself or an ancestor), or -1.
int ControlOf(const UiLayout& l, int i) {
    for (; i >= 0; i = l.elements()[i].parent) {
        const eng::UiParts& p = l.elements()[i].parts;
        if (p.button || p.pointerEvents || p.steeringWheel) return i;
    }
    return -1;
}

bool Shows(const eng::Component* c) { return c && c->enabled(); }

bool Under(const eng::Object* o, const eng::Object* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

bool Within(const UiRect& inner, const UiRect& outer) {
    constexpr float slack = 1;
    return inner.min.x + slack >= outer.min.x && inner.min.y + slack >= outer.min.y && inner.max.x <= outer.max.x + slack &&
           inner.max.y <= outer.max.y + slack;
}

bool IsAncestor(const UiLayout& l, int ancestor, int i) {
    for (; i >= 0; i = l.elements()[i].parent)
        if (i == ancestor) return true;
    return false;
}

// Whether two boxes may share screen space: parts of one control (its label, its icon), an
// element and what it holds, or a text or icon lying on a plate.
bool Together(const UiLayout& l, const Box& a, const Box& b) {
    const int ca = ControlOf(l, a.element), cb = ControlOf(l, b.element);
    if (ca >= 0 && ca == cb) return true;
    if (IsAncestor(l, a.element, b.element) || IsAncestor(l, b.element, a.element)) return true;
    const auto carries = [](const Box& plate, const Box& on) {
        return plate.kind == Box::Plate && on.kind == Box::Ink && Within(on.rect, plate.rect);
    };
    return carries(a, b) || carries(b, a);
}

// Where an icon's shape reaches inside its -1..1 square (a pedal is narrow).
UiRect IconInk(const std::string& name) {
    static std::map<std::string, UiRect> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    UiRect r{Vec2(0), Vec2(0)};
    if (const eng::IconShape* icon = eng::FindIcon(name)) {
        r = {Vec2(1), Vec2(-1)};
        constexpr int n = 64;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const Vec2 p{(x + 0.5f) / n * 2 - 1, (y + 0.5f) / n * 2 - 1};
                if (icon->Distance(p) < 0) r.min = glm::min(r.min, p), r.max = glm::max(r.max, p);
            }
    }
    return cache[name] = r;
}

struct Row {
    int32_t language;  // 0 English, 1 Russian, 2 Chinese, 3 Spanish
    int32_t controls;  // 0 buttons, 1 the steering wheel
    float interfaceScale = 1;  // the player's interface size (panels)
    bool gamepad = false;      // the keys hint shows a gamepad's buttons
};

class HudLayoutTest : public WorldTest, public ::testing::WithParamInterface<Row> {
protected:
    void SetUp() override {
        GameLocalization::cgl = GetParam().language;
        GameSaver::CControls(GetParam().controls);
        ControlsHint::shown = false;  // the keys hint of a desktop's first drive shows too (it reads the router)
        if (GetParam().gamepad) {
            eng::PlatformEvent pad;
            pad.type = eng::PlatformEventType::ControllerAxis;
            pad.controller.axis = eng::ControllerAxis::Other;
            pad.controller.value = 1;
            input.Handle(pad);
        }
        // The fourth mission is timed and fragile: every gauge of the truck HUD shows.
        GameSaver::CLevel(4);
        LoadWorldNew();
        world.Step(kFrame);
        Press("Canvas/PanelMission/BtnMStart");
        Run(0.3f);
        Press("Canvas/PanelStore/BtnStoreContinue");
        Run(1);
        // The passing messages too: the widest hint of the language and a money change.
        std::string hint;
        float widest = 0;
        for (int32_t id : HintBubbles::kHitHintIds) {
            const std::string text = GameLocalization::GetCL(id);
            const float width = eng::MeasureText(eng::GlyphAtlas::Shared(), text, 24).x;
            if (width > widest) widest = width, hint = text;
        }
        ASSERT_FALSE(hint.empty());
        UIWorld::uiWorld->ShowBubble(hint);
        UIWorld::uiWorld->SetMM(-250);
        Run(0.3f);
        // The wheel held a quarter turned, as in a corner.
        if (GetParam().controls == 1) {
            auto* wheel = Find("Canvas/Controls/SteeringWheel");
            ASSERT_TRUE(wheel && wheel->activeInHierarchy());
            auto* turn = wheel->GetComponent<eng::SteeringWheel>();
            ASSERT_TRUE(turn->PointerDown({0, 100}));
            turn->SetAngle(90);
        }
    }
    eng::InputRouter input{world};

    void TearDown() override {
        eng::UiLayout::SetInterfaceScale(1);
        eng::Camera::SetScreenSize(1280, 720);
        GameLocalization::cgl = -1;
    }
    void Press(const std::string& path) {
        auto* b = Find(path) ? Find(path)->GetComponent<eng::Button>() : nullptr;
        ASSERT_TRUE(b && b->Press()) << path;
    }

    // Everything on the screen canvases, or only what lies under `within`.
    std::vector<Box> ScreenBoxes(const UiLayout& l, const eng::Object* within) {
        std::vector<Box> boxes;
        eng::GlyphAtlas& atlas = eng::GlyphAtlas::Shared();
        for (size_t i = 0; i < l.elements().size(); ++i) {
            const UiElement& e = l.elements()[i];
            if (l.canvases()[e.canvas].worldSpace || e.alpha < 0.05f) continue;
            if (within && !Under(e.object, within)) continue;
            const std::string name = e.object->Path();
            const eng::UiParts& p = e.parts;
            const UiRect whole = Bounds(e.toCanvas, e.rect.min, e.rect.max);
            const bool control = Shows(p.button) || Shows(p.pointerEvents) || Shows(p.steeringWheel);
            if (control) boxes.push_back({name, whole, static_cast<int>(i), Box::Control});
            if (!control && ControlOf(l, static_cast<int>(i)) < 0 && Shows(p.image) && p.image->color.a * e.alpha > 0.05f)
                boxes.push_back({name + " plate", whole, static_cast<int>(i), Box::Plate});
            if (Shows(p.rawImage) && !p.rawImage->texture.empty())
                boxes.push_back({name + " picture", whole, static_cast<int>(i), Box::Picture});
            if (Shows(p.text) && !p.text->text.empty()) {
                eng::TextShape shape;
                eng::LayoutText(atlas, p.text->text, static_cast<float>(p.text->fontSize), p.text->alignment, e.rect.min,
                                e.rect.max, shape, p.text->wrap);
                if (shape.glyphs.empty()) continue;
                Vec2 lo = shape.glyphs[0].min, hi = shape.glyphs[0].max;
                for (const auto& g : shape.glyphs) lo = glm::min(lo, g.min), hi = glm::max(hi, g.max);
                const std::string line = p.text->text.substr(0, std::min(p.text->text.find('\n'), size_t{40}));
                boxes.push_back({name + " \"" + line + "\"", Bounds(e.toCanvas, lo, hi), static_cast<int>(i)});
            }
            if (Shows(p.image) && !p.image->icon.empty()) {
                const float unit = 0.5f * std::min(e.rect.size().x, e.rect.size().y) * p.image->iconScale;
                const UiRect ink = IconInk(p.image->icon);
                boxes.push_back({name + " icon",
                                 Bounds(e.toCanvas, e.rect.center() + ink.min * unit, e.rect.center() + ink.max * unit),
                                 static_cast<int>(i)});
            }
        }
        return boxes;
    }

    // The truck HUD's plate on the screen, through the main camera.
    std::optional<Box> TruckHud() {
        const CarHud* hud = CarHud::carUI.get();
        const eng::Camera* cam = eng::Camera::main();
        if (!hud || !cam) return std::nullopt;
        const auto* rt = hud->GetComponent<eng::RectTransform>();
        const Vec2 size = rt->sizeDelta;
        UiRect r{Vec2(1e9f), Vec2(-1e9f)};
        for (Vec2 corner : {Vec2(-0.5f, 0), Vec2(0.5f, 0), Vec2(-0.5f, 1), Vec2(0.5f, 1)}) {
            const eng::Vec3 w = hud->transform().TransformPoint(eng::Vec3(corner * size, 0));
            const eng::Vec3 s = cam->WorldToScreenPoint(w);
            if (s.z <= 0) return std::nullopt;  // behind the camera: out of sight
            r.min = glm::min(r.min, Vec2(s)), r.max = glm::max(r.max, Vec2(s));
        }
        return Box{"the truck HUD", r};
    }

    // The truck's body on the screen (its paintwork, wheels left out), through the main camera.
    std::optional<Box> Truck() {
        const eng::Object* truck = PlayerCar::playerCarGo.get();
        const eng::Object* body = truck ? truck->FindChild("Paintwork") : nullptr;
        const auto* mesh = body ? body->GetComponent<eng::MeshRenderer>() : nullptr;
        const eng::Camera* cam = eng::Camera::main();
        if (!mesh || !cam) return std::nullopt;
        const eng::render::Aabb b = mesh->worldBounds();
        UiRect r{Vec2(1e9f), Vec2(-1e9f)};
        for (int corner = 0; corner < 8; ++corner) {
            const eng::Vec3 w(corner & 1 ? b.max.x : b.min.x, corner & 2 ? b.max.y : b.min.y, corner & 4 ? b.max.z : b.min.z);
            const eng::Vec3 s = cam->WorldToScreenPoint(w);
            if (s.z <= 0) return std::nullopt;
            r.min = glm::min(r.min, Vec2(s)), r.max = glm::max(r.max, Vec2(s));
        }
        return Box{"the truck", r};
    }

    std::string Check(glm::ivec2 screen, int view, const eng::Object* within = nullptr) {
        eng::Camera::SetScreenSize(screen.x, screen.y);
        world.Step(kFrame);  // the cameras and the HUD follow
        UiLayout layout;
        layout.Build(world, screen);
        const std::vector<Box> boxes = ScreenBoxes(layout, within);
        std::ostringstream out;
        const std::string where = std::to_string(screen.x) + "x" + std::to_string(screen.y) + ", view " +
                                  std::to_string(view) + ", language " + std::to_string(GetParam().language) +
                                  ", controls " + std::to_string(GetParam().controls);
        for (size_t a = 0; a < boxes.size(); ++a)
            for (size_t b = a + 1; b < boxes.size(); ++b) {
                if (Overlap(boxes[a].rect, boxes[b].rect) && !Together(layout, boxes[a], boxes[b]))
                    out << where << ": " << boxes[a].what << " overlaps " << boxes[b].what << "\n";
            }
        // Every control where a thumb can reach it.
        const UiRect window{Vec2(0), Vec2(screen)};
        for (const Box& b : boxes)
            if (b.kind == Box::Control && !Within(b.rect, window)) out << where << ": " << b.what << " is off the screen\n";
        // A text or icon stays on the plate or control it belongs to.
        std::map<int, const Box*> holders;
        for (const Box& b : boxes)
            if (b.kind == Box::Plate || b.kind == Box::Control) holders[b.element] = &b;
        for (const Box& b : boxes) {
            if (b.kind != Box::Ink) continue;
            for (int i = b.element; i >= 0; i = layout.elements()[i].parent)
                if (auto it = holders.find(i); it != holders.end()) {
                    if (!Within(b.rect, it->second->rect)) out << where << ": " << b.what << " runs out of " << it->second->what << "\n";
                    break;
                }
        }
        // The screen shows the truck HUD's figures itself in the cab and bumper views.
        if (!within && view <= CameraModeSwitch::kOrbit)
            if (auto hud = TruckHud())
                for (const Box& b : boxes)
                    if (Overlap(hud->rect, b.rect)) out << where << ": " << b.what << " covers the truck HUD\n";
        // Nor the truck itself, seen from outside (a hint over its tail hides what it does).
        if (!within && view <= CameraModeSwitch::kOrbit)
            if (auto truck = Truck())
                for (const Box& b : boxes)
                    if (Overlap(truck->rect, b.rect))
                        out << where << ": " << b.what << " covers the truck\n";
        return out.str();
    }
};

TEST_P(HudLayoutTest, NothingOverlapsInAnyViewAtDesktopPhoneAndTabletSizes) {
    auto* cameras = world.FindObjectOfType<CameraModeSwitch>();
    ASSERT_TRUE(cameras);
    for (int view = 0; view < CameraModeSwitch::kViewCount; ++view) {
        if (view > 0) cameras->ChangeState();
        Run(0.5f);
        ASSERT_EQ(cameras->cState, view);
        for (float scale : {0.8f, 1.0f, 1.4f}) {
            eng::UiLayout::SetInterfaceScale(scale);
            for (glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(2400, 1080), glm::ivec2(1024, 768),
                                      glm::ivec2(2560, 1080)})
                EXPECT_EQ(Check(screen, view), "") << "interface scale " << scale;
        }
        eng::UiLayout::SetInterfaceScale(1);
    }
}

// The full map fills the screen at every shape, its picture neither stretched nor banded.
TEST_F(WorldTest, TheFullMapFillsTheScreenUnstretched) {
    GameSaver::CLevel(4);
    LoadWorldNew();
    world.Step(kFrame);
    auto* start = Find("Canvas/PanelMission/BtnMStart")->GetComponent<eng::Button>();
    ASSERT_TRUE(start && start->Press());
    Run(0.3f);
    ASSERT_TRUE(Find("Canvas/PanelStore/BtnStoreContinue")->GetComponent<eng::Button>()->Press());
    Run(1);
    ASSERT_TRUE(Find("Canvas/BtnMap")->GetComponent<eng::Button>()->Press());
    Run(0.5f);
    const eng::Object* picture = Find("Canvas/MapHolder/PanelMap/MapImage");
    ASSERT_TRUE(picture && picture->activeInHierarchy());
    const auto* camera = Find("LevelMap/MapCamera")->GetComponent<eng::Camera>();
    for (glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(2400, 1080), glm::ivec2(1024, 768), glm::ivec2(2560, 1080)}) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        eng::Camera::SetScreenSize(screen.x, screen.y);
        const std::optional<UiRect> r = eng::RectOnScreen(picture, screen);
        ASSERT_TRUE(r);
        EXPECT_LE(r->min.x, 0.5f);
        EXPECT_LE(r->min.y, 0.5f);
        EXPECT_GE(r->max.x, screen.x - 0.5f);
        EXPECT_GE(r->max.y, screen.y - 0.5f);
        const float shown = r->size().x / r->size().y;
        EXPECT_NEAR(camera->aspect() / shown, 1, 0.01f);
        EXPECT_LE(camera->targetSize().y, 720);  // a phone's memory
    }
    eng::Camera::SetScreenSize(1280, 720);
}

std::string RowName(const ::testing::TestParamInfo<Row>& row) {
    static constexpr const char* kLanguages[] = {"English", "Russian", "Chinese", "Spanish"};
    return std::string(kLanguages[row.param.language]) + (row.param.controls == 1 ? "Wheel" : "Buttons") +
           (row.param.interfaceScale == 1 ? "" : std::to_string(std::lround(row.param.interfaceScale * 100))) +
           (row.param.gamepad ? "Gamepad" : "");
}

// The world's panels in turn, each over the drive it stops: what is on a panel stays on it
// and clear of the rest of it.
class PanelLayoutTest : public HudLayoutTest {
protected:
    void SetUp() override {
        GameLocalization::cgl = GetParam().language;
        eng::UiLayout::SetInterfaceScale(GetParam().interfaceScale);
        GameSaver::CLevel(4);
        LoadWorldNew();
        world.Step(kFrame);
        Run(1);
    }
    std::string CheckPanel(const std::string& path) {
        eng::Object* panel = Find(path);
        if (!panel || !panel->activeInHierarchy()) return path + " is not open\n";
        std::string out;
        for (glm::ivec2 screen :
             {glm::ivec2(1280, 720), glm::ivec2(2400, 1080), glm::ivec2(1024, 768), glm::ivec2(2560, 1080)})
            out += Check(screen, 0, panel);
        return out;
    }
};

TEST_P(PanelLayoutTest, BriefingBoostsPauseDoneAndFailedKeepWhatIsOnThemApart) {
    EXPECT_EQ(CheckPanel("Canvas/PanelMission"), "");
    Press("Canvas/PanelMission/BtnMStart");
    Run(1);
    Press("Canvas/PanelStore/BtnSpeed");  // chosen, with its mark
    Run(0.5f);
    EXPECT_EQ(CheckPanel("Canvas/PanelStore"), "");
    Press("Canvas/PanelStore/BtnStoreContinue");
    Run(1);
    Press("Canvas/BtnPause");
    Run(1);
    EXPECT_EQ(CheckPanel("Canvas/PanelPause"), "");
    Press("Canvas/PanelPause/BtnPResume");
    Run(1);
    Mission::cMission->DoneMission();
    Run(2);
    EXPECT_EQ(CheckPanel("Canvas/PanelMissionDone"), "");

    LoadWorldNew();
    world.Step(kFrame);
    Run(1);
    Press("Canvas/PanelMission/BtnMStart");
    Run(1);
    Press("Canvas/PanelStore/BtnStoreContinue");
    Run(1);
    Mission::cMission->FMission(FailReason::CargoDestroyed);
    Run(2);
    EXPECT_EQ(CheckPanel("Canvas/PanelMissionF"), "");
}

INSTANTIATE_TEST_SUITE_P(Languages, PanelLayoutTest,
                         ::testing::Values(Row{0, 0}, Row{1, 0}, Row{2, 0}, Row{3, 0}, Row{1, 0, 1.4f}), RowName);

// Every language (their texts differ most in width) with the buttons, and the steering
// wheel, which stands where the arrow buttons are, in the widest languages.
INSTANTIATE_TEST_SUITE_P(LanguagesAndControls, HudLayoutTest,
                         ::testing::Values(Row{0, 0}, Row{1, 0}, Row{2, 0}, Row{3, 0}, Row{0, 1}, Row{1, 1},
                                           Row{1, 0, 1, true}, Row{3, 0, 1, true}),
                         RowName);

}  // namespace

// Nothing on the world's screen covers anything else: texts (by their glyphs), icons and
// controls, in every camera view, at a desktop window, a 20:9 phone and a 4:3 tablet. The
// truck's own HUD plate, seen from outside the cab, is kept clear of them too.
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Icons.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SteeringWheel.h"
#include "engine/ui/Text.h"
#include "engine/ui_render/GlyphAtlas.h"
#include "engine/ui_render/TextLayout.h"
#include "engine/ui_render/UiLayout.h"
#include "game/state/GameSaver.h"
#include "game/truck/CameraModeSwitch.h"
#include "game/ui/CarHud.h"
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

class HudLayoutTest : public WorldTest {
protected:
    void SetUp() override {
        // The fourth mission is timed and fragile: every gauge of the truck HUD shows.
        GameSaver::CLevel(4);
        LoadWorldNew();
        world.Step(kFrame);
        Press("Canvas/PanelMission/BtnMStart");
        Run(0.3f);
        Press("Canvas/PanelStore/BtnStoreContinue");
        Run(1);
        // The passing messages too: a hint and a money change.
        UIWorld::uiWorld->ShowBubble("Brake gently, or the cargo will slide off.");
        UIWorld::uiWorld->SetMM(-250);
        Run(0.3f);
    }
    void TearDown() override { eng::Camera::SetScreenSize(1280, 720); }
    void Press(const std::string& path) {
        auto* b = Find(path) ? Find(path)->GetComponent<eng::Button>() : nullptr;
        ASSERT_TRUE(b && b->Press()) << path;
    }

    std::vector<Box> ScreenBoxes(const UiLayout& l) {
        std::vector<Box> boxes;
        eng::GlyphAtlas& atlas = eng::GlyphAtlas::Shared();
        for (size_t i = 0; i < l.elements().size(); ++i) {
            const UiElement& e = l.elements()[i];
            if (l.canvases()[e.canvas].worldSpace || e.alpha < 0.05f) continue;
            const std::string name = e.object->Path();
            const eng::UiParts& p = e.parts;
            if (Shows(p.button) || Shows(p.pointerEvents) || Shows(p.steeringWheel))
                boxes.push_back({name, Bounds(e.toCanvas, e.rect.min, e.rect.max), static_cast<int>(i)});
            if (Shows(p.text) && !p.text->text.empty()) {
                eng::TextShape shape;
                eng::LayoutText(atlas, p.text->text, static_cast<float>(p.text->fontSize), p.text->alignment, e.rect.min,
                                e.rect.max, shape);
                if (shape.glyphs.empty()) continue;
                Vec2 lo = shape.glyphs[0].min, hi = shape.glyphs[0].max;
                for (const auto& g : shape.glyphs) lo = glm::min(lo, g.min), hi = glm::max(hi, g.max);
                boxes.push_back({name + " \"" + p.text->text + "\"", Bounds(e.toCanvas, lo, hi), static_cast<int>(i)});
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

    std::string Check(glm::ivec2 screen, int view) {
        eng::Camera::SetScreenSize(screen.x, screen.y);
        world.Step(kFrame);  // the cameras and the HUD follow
        UiLayout layout;
        layout.Build(world, screen);
        const std::vector<Box> boxes = ScreenBoxes(layout);
        std::ostringstream out;
        const std::string where = std::to_string(screen.x) + "x" + std::to_string(screen.y) + ", view " + std::to_string(view);
        for (size_t a = 0; a < boxes.size(); ++a)
            for (size_t b = a + 1; b < boxes.size(); ++b) {
                // Parts of one control (its label, its icon) belong together.
                const int ca = ControlOf(layout, boxes[a].element), cb = ControlOf(layout, boxes[b].element);
                if (ca >= 0 && ca == cb) continue;
                if (Overlap(boxes[a].rect, boxes[b].rect))
                    out << where << ": " << boxes[a].what << " overlaps " << boxes[b].what << "\n";
            }
        // The screen shows the truck HUD's figures itself in the cab and bumper views.
        if (view <= CameraModeSwitch::kOrbit)
            if (auto hud = TruckHud())
                for (const Box& b : boxes)
                    if (Overlap(hud->rect, b.rect)) out << where << ": " << b.what << " covers the truck HUD\n";
        return out.str();
    }
};

TEST_F(HudLayoutTest, NothingOverlapsInAnyViewAtDesktopPhoneAndTabletSizes) {
    auto* cameras = world.FindObjectOfType<CameraModeSwitch>();
    ASSERT_TRUE(cameras);
    for (int view = 0; view < CameraModeSwitch::kViewCount; ++view) {
        if (view > 0) cameras->ChangeState();
        Run(0.5f);
        ASSERT_EQ(cameras->cState, view);
        for (glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(2400, 1080), glm::ivec2(1024, 768)})
            EXPECT_EQ(Check(screen, view), "");
    }
}

}  // namespace

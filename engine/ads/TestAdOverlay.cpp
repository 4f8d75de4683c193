/*
 * Mirrors the test networks' videos onto a UI canvas by polling. Each Frame looks for a network
 * with a running video, builds the object tree if there is none yet, and copies a snapshot of the
 * video into the labels, bar and buttons. Clicks travel the other way, as Skip or Close on the
 * network then playing, which ends the video later on its worker thread. The canvas therefore
 * disappears on a following frame, not inside the click.
 */
#include "engine/ads/TestAdOverlay.h"

#include "engine/ads/TestAdNetworks.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>

namespace eng::ads {

namespace {

RectTransform* Rect(Object* o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
    auto* r = o->AddComponent<RectTransform>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    r->pivot = pivot;
    return r;
}

Text* Label(Object* o, const std::string& text, int size, Color c, TextAlignment a = TextAlignment::MiddleCenter) {
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = c;
    t->alignment = a;
    return t;
}

Color Hex(uint32_t rgba) {
    return {((rgba >> 24) & 0xFF) / 255.0f, ((rgba >> 16) & 0xFF) / 255.0f, ((rgba >> 8) & 0xFF) / 255.0f, (rgba & 0xFF) / 255.0f};
}

}  // namespace

// The networks are not owned, and they and the world must outlive the overlay, whose destructor
// still calls the world.
TestAdOverlay::TestAdOverlay(World& world, std::vector<TestNetwork*> networks) : world_(world), networks_(std::move(networks)) {
    world_.AddSystem(this);
}

TestAdOverlay::~TestAdOverlay() { world_.RemoveSystem(this); }

// Each network has its own video, so two may run at once; the one listed first in the constructor
// is then drawn, and the other follows if it is still on.
TestNetwork* TestAdOverlay::Playing() const {
    for (TestNetwork* n : networks_)
        if (n->video().showing) return n;
    return nullptr;
}

void TestAdOverlay::Build() {
    Object* root = world_.CreateObject("TestAdOverlay");
    world_.KeepAcrossScenes(root);
    root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
    Rect(root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    root->AddComponent<CanvasGroup>();

    Object* backdrop = world_.CreateObject("Backdrop", root);
    Rect(backdrop, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    backdrop->AddComponent<Image>()->color = Hex(0x06090DFF);

    // The "video": a framed picture area with the network's name in it.
    Object* frame = world_.CreateObject("Video", root);
    Rect(frame, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {860, 484});
    auto* frameImage = frame->AddComponent<Image>();
    frameImage->color = Hex(0x1B2B3DFF);
    frameImage->sprite = "RoundSmall";
    Object* title = world_.CreateObject("LabelTitle", frame);
    Rect(title, {0, 0.5f}, {1, 0.5f}, {0, 70}, {0, 70});
    title_ = Label(title, "", 48, Hex(0xF2F5F8FF));
    Object* note = world_.CreateObject("LabelNote", frame);
    Rect(note, {0, 0.5f}, {1, 0.5f}, {0, 10}, {0, 40});
    Label(note, "Rewarded video - test ad", 28, Hex(0x9FB3C8FF));
    Object* count = world_.CreateObject("LabelCountdown", frame);
    Rect(count, {0, 0.5f}, {1, 0.5f}, {0, -90}, {0, 90});
    countdown_ = Label(count, "", 56, Hex(0xFFD44DFF));

    Object* track = world_.CreateObject("Progress", root);
    Rect(track, {0.5f, 0}, {0.5f, 0}, {0, 90}, {860, 14});
    auto* trackImage = track->AddComponent<Image>();
    trackImage->color = Hex(0x2E3D4EFF);
    trackImage->sprite = "Pill";
    Object* fill = world_.CreateObject("Fill", track);
    Rect(fill, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    progress_ = fill->AddComponent<Image>();
    progress_->color = Hex(0xFFD44DFF);
    progress_->sprite = "Pill";
    progress_->fillAmount = 0;

    // Skip (reward forfeited) until the reward is earned, then close; top right, where
    // players look for them.
    auto cornerButton = [&](const char* name, Vec2 size, uint32_t body, const char* text, int fontSize, uint32_t ink) {
        // Both buttons share this corner, which works because Frame shows only one of them at a
        // time.
        Object* o = world_.CreateObject(name, root);
        Rect(o, {1, 1}, {1, 1}, {-40, -36}, size, {1, 1});
        o->AddComponent<Image>()->color = Hex(body);
        Object* label = world_.CreateObject("Label", o);
        Rect(label, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        Label(label, text, fontSize, Hex(ink));
        return o->AddComponent<Button>();
    };
    skip_ = cornerButton("BtnSkip", {200, 72}, 0x3A4A5CE6, "Skip  \u25B8", 30, 0xF2F5F8FF);
    // Reads current_ when clicked instead of capturing a network, as the tree is reused for videos
    // from any of them.
    skip_->onClick.Add([this] {
        if (current_) current_->Skip();
    });
    close_ = cornerButton("BtnClose", {84, 84}, 0xF2F5F8FF, "\u2715", 40, 0x10161DFF);
    close_->onClick.Add([this] {
        if (current_) current_->Close();
    });

    // Frame takes a set root_ as the sign that the whole tree exists.
    root_ = root;
}

void TestAdOverlay::Frame() {
    current_ = Playing();
    showing_ = current_ != nullptr;
    if (!showing_) {
        if (Object* r = root_.get()) r->SetActive(false);
        return;
    }
    if (!root_) Build();
    root_->SetActive(true);
    // One snapshot serves the whole frame, so labels and buttons agree. The worker may end the
    // video after Playing() saw it; the snapshot is then blank, with length 0, which the bar below
    // shows as full instead of dividing by zero.
    const TestVideo v = current_->video();
    title_->text = "Network " + v.network;
    // Rounds up, so 4.6 s left reads 5 and 0.8 s reads 1. The text never drops to 0 while the
    // reward is still on its way.
    const int left = static_cast<int>(std::ceil(v.length - v.elapsed));
    countdown_->text = v.earned ? "Reward earned" : "Reward in " + std::to_string(left < 1 ? 1 : left);
    progress_->fillAmount = v.length > 0 ? v.elapsed / v.length : 1;
    // Skip and Close test the same earned flag, so the visible button is the one the network will
    // accept.
    skip_->object()->SetActive(!v.earned);
    close_->object()->SetActive(v.earned);
}

}  // namespace eng::ads

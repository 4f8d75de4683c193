#pragma once
// Draws the desktop test networks' videos: while one plays, a full-screen screen canvas
// over everything (it takes every pointer) with the network's name, a countdown to the
// reward and a progress bar; a skip button until the reward is earned, then a close
// button. Built on first use and kept across scenes; hidden between videos.
#include "engine/core/Handle.h"
#include "engine/core/World.h"

#include <vector>

namespace eng {
class Button;
class Image;
class Object;
class Text;
}  // namespace eng

namespace eng::ads {

class TestNetwork;

class TestAdOverlay : public System {
public:
    static constexpr int kSortingOrder = 1000;  // over every screen, the loading one too

    TestAdOverlay(World& world, std::vector<TestNetwork*> networks);
    ~TestAdOverlay() override;
    TestAdOverlay(const TestAdOverlay&) = delete;
    TestAdOverlay& operator=(const TestAdOverlay&) = delete;

    // True while a video covers the screen (the app keeps keys away from the game then).
    bool showing() const { return showing_; }
    void Frame() override;

private:
    void Build();
    TestNetwork* Playing() const;

    World& world_;
    std::vector<TestNetwork*> networks_;
    Ref<Object> root_;
    Ref<Text> title_, countdown_;
    Ref<Image> progress_;
    Ref<Button> skip_, close_;
    TestNetwork* current_ = nullptr;
    bool showing_ = false;
};

}  // namespace eng::ads

/*
 * Checks when the hint bubble opens and what it says. Every fifth reported hit asks for a hint and
 * sets the static counter hitC back to 0, even if a bubble is already showing and the new hint is
 * dropped. The fixture loads the world and ends its pause first.
 */
#include "game/ui/HintBubbles.h"

#include "tests/game/missions/WorldFixture.h"

#include <set>

namespace {

class HintBubblesTest : public WorldTest {
protected:
    HintBubblesTest() {
        LoadWorldNew();
        world.Step(kFrame);
        UIWorld::PauseGame(false);  // out of the briefing's pause
    }
    bool Showing() const { return Active("Canvas/Bubble"); }
    void WaitBubbleOut() { Run(4); }
};

TEST_F(HintBubblesTest, EveryFifthHitShowsAHitHint) {
    // Which of the five texts appears is left open, so the test accepts any of them.
    const std::set<std::string> hints = {
        "Careful! Every hit damages your truck.", "Slow down before corners.", "Keep your distance from other cars.",
        "Brake gently, or the cargo will slide off.", "A damaged truck is slower. Repair it in the garage."};
    // The second round shows that counting starts again from zero after a hint.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 4; ++i) HintBubbles::ShowHitBubble();
        EXPECT_FALSE(Showing()) << "round " << round;
        HintBubbles::ShowHitBubble();
        EXPECT_TRUE(Showing()) << "round " << round;
        EXPECT_TRUE(hints.count(TextOf("Canvas/Bubble/BubbleText"))) << TextOf("Canvas/Bubble/BubbleText");
        EXPECT_EQ(HintBubbles::hitC, 0);
        WaitBubbleOut();
        EXPECT_FALSE(Showing());
    }
}

TEST_F(HintBubblesTest, AFifthHitWhileAHintShowsIsLostAndTheCountStartsAgain) {
    HintBubbles::ShowDamageBubble();
    EXPECT_EQ(TextOf("Canvas/Bubble/BubbleText"), "Your truck is badly damaged! Repair it in the garage.");
    for (int i = 0; i < 5; ++i) HintBubbles::ShowHitBubble();
    EXPECT_EQ(TextOf("Canvas/Bubble/BubbleText"), "Your truck is badly damaged! Repair it in the garage.");
    EXPECT_EQ(HintBubbles::hitC, 0);
    WaitBubbleOut();
    // Four hits stay below the limit; a single hit left over from before would open the bubble
    // here.
    for (int i = 0; i < 4; ++i) HintBubbles::ShowHitBubble();
    EXPECT_FALSE(Showing());
}

}  // namespace

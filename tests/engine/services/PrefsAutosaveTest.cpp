/*
 * Checks when PrefsAutosave writes pending changes: after a delay in real time, and at once on a
 * scene load, a pause or its own end. The tests change prefs, step the world by hand and then open
 * another store on the folder through OnDisk, which sees just what was saved.
 */
#include "engine/services/PrefsAutosave.h"

#include "engine/services/PrefsStore.h"
#include "tests/engine/services/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using eng::PrefsStore;

class PrefsAutosaveTest : public ::testing::Test {
protected:
    PrefsAutosaveTest() {
        // Builds nothing but reports success, so that a scene load can go through.
        world.SetSceneBuilder([](eng::World&, const std::string&, std::vector<eng::Object*>&, std::string&) { return true; });
    }
    // What a fresh start would read from the disk.
    int32_t OnDisk(const char* key) const { return PrefsStore(dir.path()).GetInt(key, -1); }
    void Run(double seconds, float dt = 0.1f) {
        for (double t = 0; t < seconds - 1e-6; t += dt) world.Step(dt);
    }

    // Members are destroyed in reverse order, so the autosave goes first, while the world, the
    // store and the folder are still there.
    test::TempDir dir;
    PrefsStore prefs{dir.path()};
    eng::World world;
    std::optional<eng::PrefsAutosave> autosave{std::in_place, world, prefs};
};

TEST_F(PrefsAutosaveTest, AChangeReachesTheDiskTwoSecondsOfRealTimeLater) {
    world.SetTimeScale(0.5f);  // game time runs slow; the delay counts real time
    prefs.SetInt("CLevel", 3);
    Run(1.8);
    EXPECT_TRUE(prefs.dirty());
    EXPECT_EQ(OnDisk("CLevel"), -1);
    // Now 2.2 s of real time have passed but only 1.1 s of game time.
    Run(0.4);
    EXPECT_FALSE(prefs.dirty());
    EXPECT_EQ(OnDisk("CLevel"), 3);
}

TEST_F(PrefsAutosaveTest, ChangesKeepComingAndStillReachTheDisk) {
    for (int i = 1; i <= 30; ++i) {
        prefs.SetInt("CLevel", i);
        Run(0.1);
    }
    // The changes come 0.1 s apart for 3 s. A delay that began anew with each change would not
    // have run out yet, and OnDisk would give -1; counted from the first change, it saves a value
    // near 20.
    EXPECT_GE(OnDisk("CLevel"), 19);
}

TEST_F(PrefsAutosaveTest, ASceneLoadSavesAtOnce) {
    prefs.SetInt("CLevel", 5);
    ASSERT_TRUE(world.LoadSceneNow("GarageScene"));
    EXPECT_EQ(OnDisk("CLevel"), 5);
}

TEST_F(PrefsAutosaveTest, PausingTheWorldSavesAtOnce) {
    world.Step(0.1f);
    prefs.SetInt("CLevel", 6);
    world.SetTimeScale(0.0001f);
    // A step of 0.02 s is far below the delay, so only the pause can have caused the save.
    world.Step(0.02f);
    EXPECT_EQ(OnDisk("CLevel"), 6);
}

TEST_F(PrefsAutosaveTest, EndingTheAutosaveSavesWhatIsPending) {
    prefs.SetInt("CLevel", 7);
    autosave.reset();
    EXPECT_EQ(OnDisk("CLevel"), 7);
    prefs.SetInt("CLevel", 8);
    Run(3);  // no longer a system of the world
    EXPECT_TRUE(prefs.dirty());
}

TEST_F(PrefsAutosaveTest, AFailedSaveIsRetriedAfterTheDelay) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    test::LogCapture log;
    std::filesystem::create_symlink("/dev/full", dir / std::string(PrefsStore::kTempName));
    prefs.SetInt("CLevel", 9);
    Run(2.1);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_TRUE(prefs.dirty());
    Run(1.5);  // the failed save removed the link; the retry waits for the delay
    EXPECT_TRUE(prefs.dirty());
    Run(0.6);
    EXPECT_FALSE(prefs.dirty());
    EXPECT_EQ(OnDisk("CLevel"), 9);
}

}  // namespace

#include "engine/audio/AudioSource.h"
#include "game/state/GameSaver.h"
#include "game/world/LevelMusic.h"
#include "game/world/MusicMenu.h"
#include "game/world/WorldTypes.h"
#include "tests/game/state/SceneFixture.h"

namespace {

using eng::AudioSource;
using eng::Object;

// Menu, garage and settings scenes that each carry the menu music, a world scene with a
// three-track playlist, and clips long enough never to end on their own here.
class MusicTest : public SceneTest {
protected:
    MusicTest() {
        RegisterGameWorldTypes();
        eng::AudioClips::Register("music-test/menu", 100.0f);
        for (int i = 0; i < 3; ++i) eng::AudioClips::Register("music-test/track" + std::to_string(i), 10.0f);
        const std::string menuMusic = R"({ "name": "MenuMusic", "components": [
            { "type": "AudioSource", "fields": { "playOnAwake": false, "loop": true } },
            { "type": "MusicMenu", "fields": { "mainMenuAudioClip": "music-test/menu" } } ] })";
        for (const char* scene : {"MainMenuScene", "GarageScene", "Settings"})
            Write(std::string("scenes/") + scene + ".json", R"({ "objects": [ { "name": ")" + std::string(scene) +
                                                                 R"(Root" }, )" + menuMusic + "] }");
        Write("scenes/WorldNew.json", R"({ "objects": [ { "name": "Music", "components": [
            { "type": "AudioSource", "fields": { "playOnAwake": false } },
            { "type": "LevelMusic", "fields": { "levelMusicClips": [
                { "audioClip": "music-test/track0", "startVolume": 0.5 },
                { "audioClip": "music-test/track1", "startVolume": 0.8 },
                { "audioClip": "music-test/track2", "startVolume": 1 } ] } } ] } ] })");
    }
    Object* MenuMusic() const {
        for (Object* r : world.roots())
            if (r->name() == "mainMusic1" && !r->destroyPending()) return r;
        return nullptr;
    }
    AudioSource* WorldSource() const { return world.Find("Music")->GetComponent<AudioSource>(); }
    LevelMusic* Playlist() const { return world.Find("Music")->GetComponent<LevelMusic>(); }
};

TEST_F(MusicTest, OneMenuTrackRunsOnThroughMenuGarageAndSettingsAndEndsWithTheWorld) {
    GameSaver::CMusic(7);
    Load("MainMenuScene");
    Run(1);
    Object* music = MenuMusic();
    ASSERT_NE(music, nullptr);
    AudioSource* source = music->GetComponent<AudioSource>();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume, 0.7f);

    for (const char* scene : {"GarageScene", "Settings", "MainMenuScene", "GarageScene"}) {
        SCOPED_TRACE(scene);
        Load(scene);
        Run(1);
        EXPECT_EQ(MenuMusic(), music);
        EXPECT_EQ(CountRoots("mainMusic1"), 1u);
        EXPECT_EQ(CountRoots("MenuMusic"), 0u);  // the scene's own copy went
        EXPECT_TRUE(source->isPlaying());
    }
    EXPECT_NEAR(source->time(), 5.0f, 0.05f);  // never restarted

    // The settings' save reapplies the volume.
    GameSaver::CMusic(3);
    music->GetComponent<MusicMenu>()->RefreshVolume();
    EXPECT_FLOAT_EQ(source->volume, 0.3f);

    // The world: the menu music is gone before the playlist's first track.
    Load("WorldNew");
    EXPECT_EQ(MenuMusic(), nullptr);
    world.Step(kFrame);
    EXPECT_FALSE(world.Find("mainMusic1"));
    EXPECT_FALSE(WorldSource()->isPlaying());
    Run(0.2f);
    EXPECT_TRUE(WorldSource()->isPlaying());

    // Back in a menu a new one starts its track from the beginning.
    Load("MainMenuScene");
    Run(0.5f);
    ASSERT_NE(MenuMusic(), nullptr);
    EXPECT_NEAR(MenuMusic()->GetComponent<AudioSource>()->time(), 0.5f, 0.05f);
}

TEST_F(MusicTest, PlaylistStartsAfterTheDrawnTrackAtItsVolumeAndGoesRoundInOrder) {
    GameSaver::CMusic(10);
    for (int draw = 0; draw < 3; ++draw) {
        SCOPED_TRACE(draw);
        Load("WorldNew");
        world.Step(kFrame);  // started: the draw is made
        LevelMusic* m = Playlist();
        EXPECT_EQ(m->cml, 2);
        // Whatever was drawn, the volume is the drawn track's and the track after it plays.
        const float factor[] = {0.5f, 0.8f, 1.0f};
        const float volume = factor[m->c];
        EXPECT_FLOAT_EQ(WorldSource()->volume, volume);
        m->c = draw;
        Run(0.2f);
        const int first = (draw + 1) % 3;
        EXPECT_EQ(m->c, first);
        EXPECT_EQ(WorldSource()->clip.name(), "music-test/track" + std::to_string(first));
        // Each track lasts 10 s; the check every 2 s moves on, round the list.
        for (int k = 1; k <= 4; ++k) {
            Run(12.0f);
            EXPECT_EQ(m->c, (first + k) % 3) << "after track " << k;
            EXPECT_TRUE(WorldSource()->isPlaying());
        }
        EXPECT_FLOAT_EQ(WorldSource()->volume, volume);  // every track at the drawn one's volume
    }
}

TEST_F(MusicTest, OneTrackRepeatsSilentAtMusicZeroAndAnEmptyListPlaysNothing) {
    Write("scenes/OneTrack.json", R"({ "objects": [ { "name": "Music", "components": [
        { "type": "AudioSource", "fields": { "playOnAwake": false } },
        { "type": "LevelMusic", "fields": { "levelMusicClips": [ { "audioClip": "music-test/track0" } ] } } ] } ] })");
    Write("scenes/NoTracks.json", R"({ "objects": [ { "name": "Music", "components": [
        { "type": "AudioSource", "fields": { "playOnAwake": false } }, { "type": "LevelMusic" } ] } ] })");
    GameSaver::CMusic(0);
    Load("OneTrack");
    Run(0.2f);
    EXPECT_EQ(Playlist()->c, 0);
    EXPECT_EQ(WorldSource()->volume, 0.0f);
    Run(12.2f);
    EXPECT_TRUE(WorldSource()->isPlaying());
    EXPECT_EQ(Playlist()->c, 0);
    EXPECT_LT(WorldSource()->time(), 1.0f);  // started again

    Load("NoTracks");
    Run(3);
    EXPECT_FALSE(WorldSource()->isPlaying());
}

}  // namespace

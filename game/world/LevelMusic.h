#pragma once
// The world scene's playlist: starts after a random track and plays the list in order,
// round and round, checking every 2 s whether the current track has ended. The volume is
// the music setting times the drawn track's factor, worked out once per start.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "game/world/MusicStruct.h"

#include <cstdint>
#include <vector>

class LevelMusic : public eng::Component {
public:
    static inline eng::Ref<LevelMusic> instance;

    std::vector<MusicStruct> levelMusicClips;
    eng::Ref<eng::AudioSource> a;
    int32_t c = 0;    // current track
    int32_t cml = 0;  // last track index

    void StartLevelMusic();
    void LevelMusicCheck();

    void OnCreate() override;
    void OnStart() override;
};

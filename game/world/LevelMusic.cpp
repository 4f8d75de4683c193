/*
 * Draws a random index and sets the volume at start, then leaves the playing to a repeating check
 * that steps to the next track whenever the source is silent.
 */
#include "game/world/LevelMusic.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/state/GameSaver.h"

void LevelMusic::OnCreate() { instance = this; }

void LevelMusic::OnStart() {
    a = GetComponent<eng::AudioSource>();
    cml = static_cast<int32_t>(levelMusicClips.size()) - 1;
    StartLevelMusic();
}

void LevelMusic::StartLevelMusic() {
    // A repeat call must drop the running check first, or two timers would step the list.
    CancelInvoke();
    eng::AudioSource* source = a.get();
    if (source) source->Stop();
    // An empty playlist or a missing source would index nothing: stay silent.
    if (cml < 0 || !source) {
        eng::LogWarning("LevelMusic on \"" + object()->Path() + "\" has no " + (source ? "tracks" : "audio source"));
        return;
    }
    // With 3 tracks cml is 2: a draw of 2 makes the first check, 0.1 s later, wrap round and play
    // track 0.
    c = world().random().Range(0, cml + 1);
    source->volume = static_cast<float>(GameSaver::CMusic()) * 0.1f * levelMusicClips[static_cast<size_t>(c)].startVolume;
    InvokeRepeating("LevelMusicCheck", 0.1f, 2.0f, [this] { LevelMusicCheck(); });
}

void LevelMusic::LevelMusicCheck() {
    eng::AudioSource* source = a.get();
    if (!source || source->isPlaying() || cml < 0) return;
    c = c + 1 > cml ? 0 : c + 1;
    source->clip = levelMusicClips[static_cast<size_t>(c)].audioClip;
    source->Play();
}

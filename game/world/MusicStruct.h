#pragma once
// One track of the world playlist and its volume factor.
#include "engine/audio/AudioClip.h"
#include "engine/core/TypeRegistry.h"

struct MusicStruct {
    eng::AudioClip audioClip;
    float startVolume = 1;

    static void Describe(eng::FieldTable<MusicStruct>& f) {
        f.Field("audioClip", &MusicStruct::audioClip);
        f.Field("startVolume", &MusicStruct::startVolume);
    }
};

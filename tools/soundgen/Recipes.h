#pragma once
// How each sound is made; SoundGen.cpp names them. Each takes the sample rate and gives
// mono samples within -1..1.
#include <vector>

namespace soundgen::recipes {

std::vector<float> Engine(int sampleRate);
std::vector<float> Horn(int variant, int sampleRate);  // variant 1..3
std::vector<float> Click(int sampleRate);
std::vector<float> Win(int sampleRate);
std::vector<float> Fail(int sampleRate);
std::vector<float> Shot(int sampleRate);
std::vector<float> Impact(int sampleRate);
std::vector<float> Rain(int sampleRate);
std::vector<float> Repair(int sampleRate);
std::vector<float> Buy(int sampleRate);
std::vector<float> CarHum(int sampleRate);
std::vector<float> GunCock(int sampleRate);
std::vector<float> Whistle(int sampleRate);

enum class Song { World1, World2, World3, World4, Menu };
std::vector<float> Music(Song song, int sampleRate);

}  // namespace soundgen::recipes

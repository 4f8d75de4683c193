#pragma once
// The generator's output: every file it writes, by path below the content folder.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace citygen {

constexpr uint64_t kCitySeed = 20240611;
constexpr const char* kCityTemplatePath = "templates/world/City.json";
constexpr const char* kMissionsPath = "data/missions.json";

struct ContentFile {
    std::string path;  // below the content folder
    std::string text;
};

std::vector<ContentFile> GenerateCityContent(uint64_t seed = kCitySeed);
// Writes the files below `contentDir`, making folders as needed; throws on failure.
void WriteContent(const std::vector<ContentFile>& files, const std::filesystem::path& contentDir);

}  // namespace citygen

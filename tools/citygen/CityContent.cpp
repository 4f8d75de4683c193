/*
 * Derives three content texts from one seed and, as a separate step, puts such texts on disk. The
 * city comes first because all three depend on it, the missions through a road network made from
 * its nodes and edges.
 */
#include "tools/citygen/CityContent.h"

#include "tools/citygen/Ambience.h"

#include "tools/citygen/CityBuilder.h"
#include "tools/citygen/CityJson.h"
#include "tools/citygen/Missions.h"

#include <fstream>
#include <stdexcept>

namespace citygen {

std::vector<ContentFile> GenerateCityContent(uint64_t seed) {
    const City city = BuildCity(seed);
    const eng::RoadNetwork roads(city.roads.nodes(), city.roads.edges(), kLaneWidth, kRoadWidth);
    return {{kCityTemplatePath, CityTemplateJson(city)},
            {kMissionsPath, MissionsJson(PickMissions(roads, seed + 1))},
            {kAmbiencePath, AmbienceJson(city)}};
}

void WriteContent(const std::vector<ContentFile>& files, const std::filesystem::path& contentDir) {
    for (const ContentFile& f : files) {
        const std::filesystem::path path = contentDir / f.path;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << f.text;
        // Flushing here shows a failed open or write while the path is still known; files written
        // earlier in the loop stay.
        if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace citygen

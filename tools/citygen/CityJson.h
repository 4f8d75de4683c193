#pragma once
// The generated city as content files: the "world/City" template (docs/content-format.md)
// and the mission candidates. Numbers are rounded to centimetres and the layout is fixed,
// so the same city always gives the same bytes.
#include "tools/citygen/CityModel.h"
#include "tools/citygen/Missions.h"

#include <string>
#include <vector>

namespace citygen {

std::string CityTemplateJson(const City& city);
std::string MissionsJson(const std::vector<Mission>& missions);

}  // namespace citygen

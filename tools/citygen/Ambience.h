#pragma once
// Places for the city's life, read by the world scene's generator: pedestrians on the
// pavements and in the park, beacons on the tallest roofs, fans on roof units, wind
// turbines on the east edge and turning signs downtown.
#include "tools/citygen/CityModel.h"

#include <string>

namespace citygen {

constexpr const char* kAmbiencePath = "data/ambience.json";

std::string AmbienceJson(const City& city);

}  // namespace citygen

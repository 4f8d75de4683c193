#pragma once
// Builds the whole city from one seed: roads, blocks of buildings, the park, the hill,
// the harbour, landmarks, street lamps, trees, traffic loops and parking slots. The same
// seed always gives the same city.
#include "tools/citygen/CityModel.h"

#include <cstdint>

namespace citygen {

City BuildCity(uint64_t seed);

}  // namespace citygen

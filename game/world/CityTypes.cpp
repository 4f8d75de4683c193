/*
 * Ties text names to the members of the city block and of the records in its lists. Each record
 * type lists its own fields in a static Describe, while the block, being a component, is
 * registered under a type name with a lambda that lists them.
 */
#include "game/world/CityTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/world/CityBlock.h"

void CityPart::Describe(eng::FieldTable<CityPart>& t) {
    t.Field("mesh", &CityPart::mesh);
    t.Field("position", &CityPart::position);
    t.Field("rotation", &CityPart::rotation);
    t.Field("size", &CityPart::size);
    t.Field("color", &CityPart::color);
    t.Field("solid", &CityPart::solid);
    t.Field("floors", &CityPart::floors);
}

void CitySurface::Describe(eng::FieldTable<CitySurface>& t) {
    t.Field("points", &CitySurface::points);
    t.Field("color", &CitySurface::color);
    t.Field("depth", &CitySurface::depth);
    t.Field("solid", &CitySurface::solid);
}

void CityLamp::Describe(eng::FieldTable<CityLamp>& t) {
    t.Field("position", &CityLamp::position);
    t.Field("yaw", &CityLamp::yaw);
}

void CityTree::Describe(eng::FieldTable<CityTree>& t) {
    t.Field("position", &CityTree::position);
    t.Field("height", &CityTree::height);
}

// Only the lists and `lights` are named: built_ and glow_ are left out, as the block fills them
// itself while it is being created.
void RegisterGameCityTypes() {
    eng::RegisterComponent<CityBlock>("CityBlock", [](eng::TypeBuilder<CityBlock>& f) {
        f.Field("parts", &CityBlock::parts);
        f.Field("surfaces", &CityBlock::surfaces);
        f.Field("lamps", &CityBlock::lamps);
        f.Field("trees", &CityBlock::trees);
        f.Field("lights", &CityBlock::lights);
    });
}

#pragma once
// Paints a truck's cabin parts (its CarUpgrades' cabinList) with a palette colour of the
// garage settings; when the truck first starts it wears its saved colour. Each part's
// renderer owns its material, so trucks made from one template are painted apart.
#include "engine/core/Component.h"

#include <cstdint>
#include <vector>

class CarPaint : public eng::Component {
public:
    int32_t cCar = 0;               // the truck whose saved colour is applied at start
    std::vector<int32_t> cMatList;  // per cabin part: which of its materials to paint

    // Palette colour `a`; nothing happens for a colour the palette does not have.
    void SetColor(int32_t a);

    void OnStart() override;
};

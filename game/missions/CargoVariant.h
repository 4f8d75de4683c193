#pragma once
// Alternative models of one cargo item; one of them is shown, picked at random when the
// item first starts, so loads of the same template look different.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <vector>

class CargoVariant : public eng::Component {
public:
    std::vector<eng::Ref<eng::Object>> cargoList;

    // Shows one variant, chosen uniformly, and hides the others; its index, or -1 for an
    // empty list.
    int32_t SetMarker();

    void OnStart() override;
};

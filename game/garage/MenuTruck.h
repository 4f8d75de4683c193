#pragma once
// The main menu's backdrop shows the truck the player drives: of the scene's show trucks,
// the one at the saved truck index is switched on, the others off.
#include "engine/core/Component.h"

#include <vector>

class MenuTruck : public eng::Component {
public:
    std::vector<eng::Ref<eng::Object>> trucks;

    void OnStart() override;
};

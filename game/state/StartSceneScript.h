#pragma once
// The start scene's only job: start advertising, then move on to the main menu.
#include "engine/core/Component.h"

class StartSceneScript : public eng::Component {
public:
    void OnStart() override;
};

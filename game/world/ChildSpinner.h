#pragma once
// Turns its first child about the vertical axis, once a second, endlessly.
#include "engine/core/Component.h"

class ChildSpinner : public eng::Component {
public:
    void OnStart() override;
};

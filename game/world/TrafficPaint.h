#pragma once
// Paints a traffic car each time it is handed out: one colour drawn from `palette` for
// every renderer in `renderers`, so a street of the same templates still looks mixed.
// An empty palette keeps the authored colours (a taxi stays yellow).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <vector>

namespace eng {
class MeshRenderer;
}

class TrafficPaint : public eng::Component {
public:
    std::vector<eng::Color> palette;
    std::vector<eng::Ref<eng::MeshRenderer>> renderers;

    void OnEnable() override;
};

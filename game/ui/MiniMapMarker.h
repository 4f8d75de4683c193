#pragma once
// The arrow on the minimap's rim that points to the current mission's destination while
// it is more than 75 units away. The arrow is the first child of this component's object.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

class MiniMapMarker : public eng::Component {
public:
    static constexpr float kHideDistance = 75;  // world units
    static constexpr float kRimRadius = 75;     // minimap units

    static inline eng::Ref<MiniMapMarker> miniMapMarker;

    eng::Ref<eng::Object> uiMarkerTransform;  // the rim arrow
    eng::Ref<eng::Object> playerTransform;    // the truck
    eng::Vec3 dpPosition{0};
    eng::Vec3 uiMarkerPosition{0};
    eng::Vec3 dpDirection{0};  // unit direction to the destination, truck frame
    float distance = 0;

    // Starts tracking the current mission's destination.
    void ShowMarker();
    void HideMarker();
    // Switches the arrow only when `a` differs from the state last set.
    void SetMarker(bool a);

    void OnCreate() override { miniMapMarker = this; }
    void OnUpdate() override;

private:
    bool setMarker_ = false;
    bool showMarker_ = false;
};

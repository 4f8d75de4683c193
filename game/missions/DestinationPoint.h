#pragma once
// The trigger volume that ends the current mission as delivered when the truck's body
// collider ("TruckBody") enters it.
#include "engine/core/Component.h"

class DestinationPoint : public eng::Component {
public:
    static constexpr float kTriggerSize = 4;
    static constexpr float kMapTargetDrop = 10;   // "mapTarget" sits this far below
    static constexpr float kMarkerRise = 5.75f;   // "DPMarker" sits this far above

    bool activeM = false;  // a delivery was registered; later contacts do nothing

    // Sizes the trigger and places the map and world markers when the mission starts.
    void MyStart();
    void DoneMission();
    void OnTriggerEnter(eng::Collider& other) override;
};

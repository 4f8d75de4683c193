#pragma once
// A place on a traffic loop where a car may appear: added at run time to every n-th
// waypoint by TrafficSpawnSeeder. It checks on the one-shot timer "CheckAI" (first 1 s
// after it starts, then every clamp(d / 100, 1, 10) s at camera distance d) and places a
// car 2 m above itself when the camera is 35-50 m away and the place is free and out of
// view, or 50-65 m away and free and hidden behind something. With a car out it sleeps
// until that car is taken back, when the car's activator wakes it (CheckAI).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>

class TrafficSpawnPoint : public eng::Component {
public:
    static constexpr float kFirstCheck = 1;
    static constexpr float kNearBand = 35;       // nearer than this, never
    static constexpr float kSpawnHeight = 2;
    static constexpr float kProbeHeight = 3;     // the spot probes start this far up
    static constexpr float kProbeLength = 5;
    static constexpr float kProbeSpread = 1;
    static constexpr float kSightHeight = 0.5f;  // the sight line starts above the road
    static constexpr float kViewMargin = 0.1f;   // of the screen, around it, still in view
    static constexpr float kCarRoom = 8;         // metres behind the spot a car may take,
    static constexpr float kCarAhead = 2.5f;     // ahead of it,
    static constexpr float kCarHalfWidth = 1.3f; // to either side
    static constexpr float kCarHeight = 3.5f;    // and above it

    eng::Transform* myTransform = nullptr;
    eng::Ref<eng::Object> playerTransform;  // the main camera's object
    eng::Ref<eng::Object> carAI;            // the template of the last car placed
    bool activeAI = true;
    float carAISpawnDistance = 50;
    float carAIDepawnDistance = 65;
    float d = 1;

    void CheckAI();
    // No traffic car stands on the spot (five probes straight down).
    bool SpotFree() const;
    // Behind the camera, off the screen, or hidden behind something: the spot and the room
    // a car takes behind and above it.
    bool OutOfView() const;
    // The waypoint index this point stands on.
    int32_t waypointIndex() const { return index_; }

    void OnStart() override;
    void OnDisable() override;

private:
    // Something static stands between `p` and the camera.
    bool Hidden(const eng::Vec3& p, const eng::Object& camera) const;
    void Place();

    int32_t index_ = 0;
};

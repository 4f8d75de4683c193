#pragma once
// The full map: an orthographic camera looking down, framed between the truck and the
// current destination by the zoom level. The map camera is the first child of the scene
// object named "LevelMap"; the map view is the first child of this component's object.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

class LevelMap : public eng::Component {
public:
    static constexpr float kMinZoom = 0.1f;
    static constexpr float kMaxZoom = 1;
    static constexpr float kOverviewZoom = 0.75f;  // above this the camera shows the overview
    static constexpr float kSizePerZoom = 1000;
    static constexpr float kZoomPerUnit = 0.001f;
    static constexpr float kIconSizePerZoom = 2;      // map icons on the full map
    static constexpr float kArrowScalePerZoom = 400;  // the truck's arrow on the full map

    static inline eng::Ref<LevelMap> mapScript;

    eng::Ref<eng::Object> mapCamera;
    eng::Vec3 mapPosition{0};  // the overview position, taken when enabled
    float zoomLevel = 0.5f;

    void Map();
    void ZoomMap(float a);
    void MapX();
    void BtnX();

    void OnEnable() override;

private:
    eng::Object* MapView() const;
    void SizeIcons(float iconSize, float arrowScale) const;
};

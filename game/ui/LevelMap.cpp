/*
 * Opens, zooms and closes the full map by moving one camera and scaling the map icons. Map derives
 * the zoom from the truck's distance to the destination and hands over to ZoomMap, which clamps
 * zoomLevel and sets the camera position, icon sizes and view size from it; MapX puts the icons
 * back to minimap size. OnEnable has to run first, since it finds the camera and records the
 * overview position.
 */
#include "game/ui/LevelMap.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/missions/Mission.h"
#include "game/truck/PlayerCar.h"
#include "game/ui/MapPlayerIcon.h"
#include "game/ui/PlayerMapMarker.h"

#include <algorithm>

namespace {

eng::Object* FirstChild(const eng::Object* o) {
    return o && !o->children().empty() ? o->children().front() : nullptr;
}

eng::Object* Destination() {
    Mission* m = Mission::cMission.get();
    return m ? m->destinationPoint.get() : nullptr;
}

}  // namespace

void LevelMap::SizeIcons(float iconSize, float arrowScale) const {
    for (MapPlayerIcon* icon : world().FindObjectsOfType<MapPlayerIcon>()) icon->SetSize(iconSize);
    if (PlayerMapMarker* marker = world().FindObjectOfType<PlayerMapMarker>()) marker->SetScale(arrowScale);
}

void LevelMap::OnEnable() {
    mapScript = this;
    mapCamera = FirstChild(world().Find("LevelMap", true));
    if (eng::Object* cam = mapCamera.get()) mapPosition = cam->transform().position();
}

eng::Object* LevelMap::MapView() const { return FirstChild(object()); }

void LevelMap::Map() {
    if (eng::Object* view = MapView()) view->SetActive(true);
    for (MapPlayerIcon* icon : world().FindObjectsOfType<MapPlayerIcon>()) icon->FixMapSprite(0);
    // The sizes follow the zoom from before the distance sets it anew; ZoomMap(0) fixes them.
    SizeIcons(kIconSizePerZoom * zoomLevel, kArrowScalePerZoom * zoomLevel);
    eng::Object* truck = PlayerCar::playerCarGo.get();
    eng::Object* dp = Destination();
    // A distance of 600 gives zoom 0.6, which ZoomMap(0) then clamps. Without a truck or
    // destination the previous zoom stays.
    if (Mission::cMission && truck && dp)
        zoomLevel = kZoomPerUnit * glm::distance(truck->transform().position(), dp->transform().position());
    ZoomMap(0);
}

void LevelMap::ZoomMap(float a) {
    // A positive argument zooms in: a smaller zoomLevel covers less ground, 0.6 giving an
    // orthographic size of 600.
    zoomLevel = std::clamp(zoomLevel - a, kMinZoom, kMaxZoom);
    eng::Object* cam = mapCamera.get();
    if (cam && zoomLevel <= kOverviewZoom) {
        if (eng::Object* truck = PlayerCar::playerCarGo.get()) {
            eng::Vec3 centre = truck->transform().position();
            if (eng::Object* dp = Destination()) centre = (centre + dp->transform().position()) * 0.5f;
            // Only x and z move to the midpoint; the camera keeps its height.
            cam->transform().SetPosition(eng::Vec3(centre.x, cam->transform().position().y, centre.z));
        }
    } else if (cam) {
        cam->transform().SetPosition(mapPosition);
    }
    SizeIcons(kIconSizePerZoom * zoomLevel, kArrowScalePerZoom * zoomLevel);
    if (auto* camera = cam ? cam->GetComponent<eng::Camera>() : nullptr) camera->orthographicSize = kSizePerZoom * zoomLevel;
}

void LevelMap::MapX() {
    if (eng::Object* view = MapView()) view->SetActive(false);
    // Releases the icons that Map fixed, so they turn again.
    for (MapPlayerIcon* icon : world().FindObjectsOfType<MapPlayerIcon>()) icon->f = false;
    SizeIcons(MapPlayerIcon::kMiniMapSize, PlayerMapMarker::kMiniMapScale);
}

void LevelMap::BtnX() {
    if (eng::Object* cam = mapCamera.get()) cam->SetActive(false);
}

/*
 * Takes the truck, the arrow and the destination once in ShowMarker, then places the arrow on
 * every update from the destination's position in the truck's frame. SetMarker switches the arrow
 * on or off as the truck crosses the hiding distance, while showMarker_ says whether tracking runs
 * at all.
 */
#include "game/ui/MiniMapMarker.h"

#include "engine/ui/RectTransform.h"
#include "game/missions/Mission.h"
#include "game/truck/PlayerCar.h"

void MiniMapMarker::ShowMarker() {
    const auto& kids = object()->children();
    uiMarkerTransform = kids.empty() ? nullptr : kids.front();
    playerTransform = PlayerCar::playerCarGo.get();
    uiMarkerPosition = eng::Vec3(0);
    Mission* m = Mission::cMission.get();
    if (m && m->destinationPoint) dpPosition = m->destinationPoint->transform().position();
    showMarker_ = true;
}

void MiniMapMarker::HideMarker() {
    SetMarker(false);
    showMarker_ = false;
}

void MiniMapMarker::SetMarker(bool a) {
    if (a == setMarker_) return;
    if (eng::Object* arrow = uiMarkerTransform.get()) arrow->SetActive(a);
    setMarker_ = a;
}

void MiniMapMarker::OnUpdate() {
    eng::Object* truck = playerTransform.get();
    if (!showMarker_ || !truck) return;
    const eng::Transform& t = truck->transform();
    distance = glm::distance(t.position(), dpPosition);
    if (distance <= kHideDistance) {
        SetMarker(false);
        return;
    }
    SetMarker(true);
    // Local x becomes the map's x and local z its y, so the arrow turns with the truck. With an
    // unscaled truck, local (300, 0, 400) gives direction (0.6, 0, 0.8) and rim position (45, 60).
    const eng::Vec3 local = t.InverseTransformPoint(dpPosition);
    const float len = glm::length(local);
    dpDirection = len > 1e-5f ? local / len : eng::Vec3(0);
    uiMarkerPosition.x = kRimRadius * dpDirection.x;
    uiMarkerPosition.y = kRimRadius * dpDirection.z;
    if (eng::Object* arrow = uiMarkerTransform.get()) {
        arrow->transform().SetLocalPosition(uiMarkerPosition);
        // Interface elements are laid out from their rectangle, not their transform.
        if (auto* rect = arrow->GetComponent<eng::RectTransform>())
            rect->anchoredPosition = eng::Vec2(uiMarkerPosition.x, uiMarkerPosition.y);
    }
}

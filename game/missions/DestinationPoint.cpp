/*
 * Prepares the delivery trigger and its markers at the mission's start, then passes the truck's
 * arrival on to the current mission.
 */
#include "game/missions/DestinationPoint.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "game/missions/Mission.h"
#include "game/world/SpawnManager.h"

void DestinationPoint::MyStart() {
    if (auto* box = GetComponent<eng::BoxCollider>()) box->SetSize(eng::Vec3(kTriggerSize));
    const eng::Vec3 p = transform().position();
    SpawnManager::Spawn("mapTarget", p - eng::Vec3(0, kMapTargetDrop, 0));
    SpawnManager::Spawn("DPMarker", p + eng::Vec3(0, kMarkerRise, 0));
    activeM = false;
}

void DestinationPoint::DoneMission() {
    // Set before the mission is told, so a further contact during or after that call is ignored.
    activeM = true;
    if (Mission* m = Mission::cMission.get()) m->DoneMission();
}

void DestinationPoint::OnTriggerEnter(eng::Collider& other) {
    if (other.CompareTag("TruckBody") && !activeM) DoneMission();
}

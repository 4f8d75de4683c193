/*
 * Looks up a palette entry and hands its colour to the renderers of the chosen cabin parts.
 * Without the palette entry or a CarUpgrades component the truck keeps its look.
 */
#include "game/garage/CarPaint.h"

#include "engine/render/MeshRenderer.h"
#include "game/garage/GarageSettings.h"
#include "game/state/GameSaver.h"
#include "game/truck/CarUpgrades.h"

void CarPaint::OnStart() { SetColor(GameSaver::GetCarColor(cCar)); }

void CarPaint::SetColor(int32_t a) {
    const GarageSettings* gs = GarageSettings::garageSceneSettings.get();
    const Color32* paint = gs ? gs->Paint(a) : nullptr;
    const CarUpgrades* parts = GetComponent<CarUpgrades>();
    if (!paint || !parts) return;
    const eng::Color c = paint->ToColor();
    for (size_t i = 0; i < parts->cabinList.size(); ++i) {
        eng::Object* part = parts->cabinList[i].get();
        eng::MeshRenderer* r = part ? part->GetComponent<eng::MeshRenderer>() : nullptr;
        // A renderer carries one material: slot 0 is the only one there is to paint.
        if (r && i < cMatList.size() && cMatList[i] == 0) r->SetColor(c);
    }
}

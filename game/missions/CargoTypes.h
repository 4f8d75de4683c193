#pragma once
// Registers Cargo and CargoVariant with their fields and scenario operations:
//   <item> Cargo.CheckCargo []        <item> CargoVariant.SetMarker [] -> int
void RegisterCargoTypes();

#pragma once

namespace eng {

// Registers VehicleController with every tunable, so truck templates author them in JSON.
// Safe to call more than once.
void RegisterVehicleTypes();

}  // namespace eng

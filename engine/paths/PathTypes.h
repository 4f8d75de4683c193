#pragma once
namespace eng {

// Makes RoadGraph and WaypointCircuit authorable in content files.
void RegisterPathTypes();

}  // namespace eng

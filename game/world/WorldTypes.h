#pragma once
// Registers the world's components (the spawn facade and the traffic) and the spawn facade's scenario operations:
//   "SpawnManager.Spawn" ["Marker", [x, y, z]] or ["Marker", [x, y, z], [pitch, yaw, roll]]
//       -> the copy's path, or null when no template of that name is listed
//   "SpawnManager.Despawn" ["Marker"]   (a spawned copy, by its path from a root)
void RegisterGameWorldTypes();
//   "CarAI.SetAllLights" [] or [true]   sets the night-lights flag when given; every active
//       traffic car follows it -> the flag
//   "CarAI.activeCount" []   -> how many traffic cars are active in the scene
//   "CarAI.Spawn" [template index, "City/TrafficLoop0", waypoint, "Name", forward?]
//       -> a traffic car placed on that waypoint as a spawn point places one, renamed

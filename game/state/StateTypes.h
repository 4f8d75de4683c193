#pragma once
// Registers the start scene's component, the graphics-level meter "AutoGraphics" (fields
// fps, fpsC, aFps; operation "SetAutoGraphics" []) and the scenario operations:
//   "LevelLoader.LoadMainMenu" []   "LevelLoader.LoadGarage" []   "LevelLoader.LoadWorld" []
//   "LevelLoader.LoadLevel" ["GarageScene"]
//   "AutoGraphics.StartAutoGraphics" []   "AutoGraphics.SetGraphics" [2]
void RegisterGameStateTypes();

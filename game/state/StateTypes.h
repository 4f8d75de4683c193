#pragma once
// Registers the start scene's component and the scene loader's scenario operations:
//   "LevelLoader.LoadMainMenu" []   "LevelLoader.LoadGarage" []   "LevelLoader.LoadWorld" []
//   "LevelLoader.LoadLevel" ["GarageScene"]
void RegisterGameStateTypes();

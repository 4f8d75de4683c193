#pragma once
// Registers the world interface's components (UIWorld, CarHud, UIStore, LevelMap,
// MiniMapMarker, MapPlayerIcon, PlayerMapMarker) and their scenario operations:
//   "UIWorld.PauseGame" [true]   "UIWorld.SetMM" [-250]   "UIWorld.ShowBubble" ["text"]
//   "UIWorld.freezePending" [] -> bool     "UIWorld.mutedCount" [] -> int
//   "UIWorld.DoubleReward" []              "UIWorld.SkipFailedMission" []
//   "HintBubbles.ShowHitBubble" []         "HintBubbles.hitC" [] -> int
// The "UIWorld.*" ones act on the scene's UIWorld (UIWorld.uiWorld).
void RegisterGameWorldUiTypes();

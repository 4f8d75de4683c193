#pragma once
// Registers the components of game/missions and their fields, and the scenario operations:
//   "Mission.SetCargoDamage" [12]   "Mission.SetCargoC" []   "Mission.StartMission" []
//   "Mission.FMission" []           "Mission.DoneMission" []
//   "Mission.cMissionMoney" [] -> int      "MissionSO.GetActivaMission" [] -> int
//   "MissionSO.missionCount" [] -> int
// Component operations act on the object named in the scenario; the static "Mission.*"
// ones act on the current mission (Mission.cMission).
void RegisterGameMissionsTypes();

#pragma once
// Scenario-runner operations of the static classes GameSaver, GameLocalization and
// AnalyticsManager, as "Class.Operation". Arguments are a JSON list in the order of the
// C++ parameters (a single value may stand alone); a wrong count or type throws
// eng::FieldError naming the operation. A property reads with no argument and writes
// with one; both answer its value:
//   "GameSaver.PlayerMoney" []      -> 5000.0
//   "GameSaver.PlayerMoney" [120]   -> 120.0
//   "GameSaver.SaveCHP"     [3, 80] -> null
//   "GameLocalization.cgl"  []      -> -1
void RegisterGameStateOperations();

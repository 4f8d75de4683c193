#pragma once
// Registers the truck's components and their fields, so content files can author them,
// together with the vehicle controller and the cargo the trucks carry. Scenario operations
// on the truck's object:
//   PlayerCar.SetCarDamage [20]  PlayerCar.ShowCargo [0]  PlayerCar.HideCargo []
//   PlayerCar.StopCar []  PlayerCar.SaveCar []  PlayerCar.AddSpeed []  PlayerCar.RepairCar []
//   PlayerCar.ShowLights []  PlayerCar.SetSmoke []
//   PlayerCar.stopping [] -> bool (the stop routine runs)   PlayerCar.speed [] -> km/h
//   CarUpgrades.SetHPStats [0.5]   BalanceTable.GetCarBalance [0] -> record or null
//   CameraModeSwitch.ChangeState []
void RegisterGameTruckTypes();

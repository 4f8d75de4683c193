#pragma once
// Registers the truck's components and their fields, so content files can author them.
void RegisterGameTruckTypes();

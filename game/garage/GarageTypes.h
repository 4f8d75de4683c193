#pragma once
// Registers the garage and main menu components and their fields.
void RegisterGameGarageTypes();

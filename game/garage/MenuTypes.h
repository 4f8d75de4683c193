#pragma once
// Registers the main menu, settings and shop components and their fields.
void RegisterGameMenuTypes();

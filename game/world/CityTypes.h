#pragma once
// Registers the city's components (CityBlock and its records).
void RegisterGameCityTypes();

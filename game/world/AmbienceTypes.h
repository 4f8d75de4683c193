#pragma once
// Registers day and night, weather, music and the small world behaviours.
void RegisterGameAmbienceTypes();

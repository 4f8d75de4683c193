#pragma once
// The shared night-lights flag of the day/night cycle. Traffic cars read it when they
// are enabled and whenever the cycle asks them to refresh (CarAI::SetAllLights); it
// outlives scenes and stays as last set.
#include "engine/core/Component.h"

class DayNightCycle : public eng::Component {
public:
    static inline bool lights = false;
};

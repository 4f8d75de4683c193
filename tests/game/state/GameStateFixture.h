#pragma once
// A fresh memory store, a device and an event log for each test, and the localization's
// language back to "not chosen", as at program start.
#include "engine/services/MemoryAnalytics.h"
#include "engine/services/Services.h"
#include "game/MyLocalization/GameLocalization.h"

#include <gtest/gtest.h>

class GameStateTest : public ::testing::Test {
protected:
    GameStateTest() { GameLocalization::cgl = -1; }

    eng::PrefsStore prefs;
    eng::Device device{eng::SystemLanguage::English};
    eng::MemoryAnalytics analytics;
    eng::ScopedServices services{&prefs, &device, &analytics};
};

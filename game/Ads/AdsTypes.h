#pragma once
// Scenario operations of the advertising facade: "AdsManager.Init", and the flags
// "AdsManager.init" and "AdsManager.adsType" (read only).
void RegisterGameAdsTypes();

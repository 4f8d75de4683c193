#pragma once
// Scenario operations of the advertising facade: "AdsManager.Init", "AdsNetworkB.SetGDPR
// true|false", and the flags "AdsManager.init", "AdsManager.adsType",
// "AdsNetworkA.RewIsLoaded", "AdsNetworkB.RewIsLoaded" (read only).
void RegisterGameAdsTypes();

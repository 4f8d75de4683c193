#pragma once
// Scenario operations of the advertising facade: "AdsManager.Init",
// "AdsManager.ShowRewardedAd" (a request whose reward counts up "AdsManager.scriptRewards"),
// "AdsNetworkB.SetGDPR true|false", and the flags "AdsManager.init", "AdsManager.adsType",
// "AdsNetworkA.RewIsLoaded", "AdsNetworkB.RewIsLoaded" (read only).
void RegisterGameAdsTypes();

#pragma once

// Starts the two ad networks at launch: the mobile-ads SDK with the build's test devices, then the
// Pangle SDK with the app id of the set the build uses. Once per launch, before the window exists.
// Main thread.
class AdmobAdsHelper {
public:
    static void startMobileAds();
};

// The Pangle counterpart: the network needs nothing but its app id, which the launch sequence sets.
class BUAdsHelper {
public:
    static void setPangleAppID();
};

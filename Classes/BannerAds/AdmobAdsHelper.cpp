/*
 * Hands the ids from AdUnitIdTables to the two ad SDKs, so the bundle settings must be readable
 * before either call.
 */
#include "Classes/BannerAds/AdmobAdsHelper.h"

#include "Classes/BannerAds/AdUnitIds.h"
#include "platform/sdk/MobileAds.h"

void AdmobAdsHelper::startMobileAds() {
    auto& ads = sdk::MobileAds::shared();
    ads.startWithCompletionHandler();
    ads.setTestDeviceIdentifiers(AdUnitIdTables::shared().testDevices());
}

void BUAdsHelper::setPangleAppID() {
    sdk::PangleSdk::shared().setAppID(AdUnitIdTables::shared().current().pangleAppId);
}

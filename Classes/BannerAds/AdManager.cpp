#include "Classes/BannerAds/AdManager.h"

std::string_view AdManager::adPositionStatName(ADEnterType enter) {
    switch (enter) {
        case ADEnterType::FristStart:
            return "fstart_cp";
        case ADEnterType::NotFristStart:
            return "start";
        case ADEnterType::Feature:
            return "buy_feature";
        case ADEnterType::Test:
            return "normal_feature";
        case ADEnterType::Active:
            return "app_active";
        case ADEnterType::OpenAnimation:
        case ADEnterType::NotOpenAnimation:
            return "fstart_kp";
        case ADEnterType::HomePage:
            return "hp_func";
        case ADEnterType::Ablum_Banner:
            return "album_banner";
        case ADEnterType::HomePage_Banner:
            return "hp_banner";
        case ADEnterType::InsidePage_Banner:
            return "buy_banner";
        case ADEnterType::QuestionandArticlePage:
            return "normal_banner";
        case ADEnterType::VPlan_Banner:
            return "v_edit_banner";
        case ADEnterType::WPlan_Banner:
            return "w_edit_banner";
        case ADEnterType::VPlanAblum_Banner:
            return "v_album_banner";
        case ADEnterType::WPlanAblum_Banner:
            return "w_album_banner";
    }
    return {};
}

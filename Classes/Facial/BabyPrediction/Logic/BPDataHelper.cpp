#include "Classes/Facial/BabyPrediction/Logic/BPDataHelper.h"

#include "analytics/StatisticEditor.h"
#include "core/AppSettings.h"
#include "core/NumberFormatting.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"

namespace {

constexpr const char* kRequestEvent = "a000_effect_request";
constexpr const char* kResultEvent = "a000_effect_result";

}  // namespace

BPDataHelper::BPDataHelper()
    : helper(std::make_unique<AIBabyDataHelper>()), startTime(foundation::nowSeconds()) {}

std::string BPDataHelper::templateCode(const std::optional<nlohmann::json>& extraParam) {
    if (!extraParam || !extraParam->is_object()) {
        return {};
    }
    const auto it = extraParam->find("baby_template_code");
    return it != extraParam->end() && it->is_string() ? it->get<std::string>() : std::string();
}

void BPDataHelper::updateFatherModel(std::shared_ptr<FaceInfoModel> model) {
    if (requesting) {
        printLog("BPDataHelper - Error: try to set father model when requesting");
        return;
    }
    if (fatherModel == model) {
        return;
    }
    printLog("BPDataHelper - Reset father mother");
    fatherModel = std::move(model);
}

void BPDataHelper::updateMotherModel(std::shared_ptr<FaceInfoModel> model) {
    if (requesting) {
        printLog("BPDataHelper - Error: try to set mother model when requesting");
        return;
    }
    if (motherModel == model) {
        return;
    }
    printLog("BPDataHelper - Reset mother mother");
    motherModel = std::move(model);
}

void BPDataHelper::sendEvent(const std::string& operateCode,
                             const std::string& associate,
                             const std::string& tab,
                             const std::string& position) const {
    StatisticEditor editor;
    editor.userAction.operateCode(operateCode)
        .enter("1")
        .position(position)
        .associate(associate)
        .tab(tab)
        .upload104();
}

void BPDataHelper::request(const std::optional<nlohmann::json>& extraParam, Completion completion) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!motherModel || !fatherModel) {
        return;
    }
    requesting = true;
    startTime = foundation::nowSeconds();
    sendEvent(kRequestEvent, "", templateCode(extraParam), "");
    printLog("BPDataHelper - Start requsting baby");
    helper->request(
        extraParam, *motherModel, *fatherModel,
        [self = shared_from_this(), extraParam, completion = std::move(completion)](
            const std::optional<BabyReportModel>& report, const std::optional<std::string>& error) {
            self->requesting = false;
            const bool success = report && !report->babyImageUrl.empty();
            const std::string elapsed = doubleDescription(foundation::nowSeconds() - self->startTime);
            const std::string code = templateCode(extraParam);
            foundation::DispatchQueue::main().async([self, success, elapsed, code] {
                self->sendEvent(kResultEvent, success ? "suc" : "fail", code, elapsed);
            });
            if (completion) {
                completion(report, error);
            }
        });
}

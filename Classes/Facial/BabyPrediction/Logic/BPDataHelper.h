#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/Facial/BabyPrediction/Logic/AIBabyDataHelper.h"
#include "Classes/Facial/BabyPrediction/Logic/AIBabyDataSourceHelper.h"
#include "Classes/Facial/BabyPrediction/Logic/BabyReportModel.h"
#include "Classes/Facial/Common/FaceInfoModel.h"

// The state of one baby-generation job: both parents' face-check results, the chosen template, and
// whether a generation is running. While one runs the parents are frozen.
//
// Every generation is measured by two usage events: "a000_effect_request" when it starts and
// "a000_effect_result" ("suc" or "fail", the elapsed seconds as a double's shortest text such as
// "3.0" or "12.5", the template's "baby_template_code" as the tab; a code that is not text reads
// as the empty text) when its reply has been handled. A reply whose address is empty is a "fail"
// event but still reaches the caller as a report.
//
// Threads: made, filled and started on the main thread. The reply is handled on the URL session's
// queue: `requesting` is cleared there (it is atomic, as main reads it meanwhile), the result event
// goes to the main queue, where the event builder lives, and the caller's completion runs on the
// session's queue. A running generation keeps the object alive until its reply has been handled.
class BPDataHelper : public std::enable_shared_from_this<BPDataHelper> {
public:
    using Completion = AIBabyDataHelper::Completion;

    BPDataHelper();

    void updateFatherModel(std::shared_ptr<FaceInfoModel> model);
    void updateMotherModel(std::shared_ptr<FaceInfoModel> model);
    // Starts one generation; without both parents it does nothing at all (no event, no completion).
    void request(const std::optional<nlohmann::json>& extraParam, Completion completion);

    // The "baby_template_code" text of a template's parameters; empty otherwise.
    [[nodiscard]] static std::string templateCode(const std::optional<nlohmann::json>& extraParam);

    std::shared_ptr<FaceInfoModel> motherModel;
    std::shared_ptr<FaceInfoModel> fatherModel;
    std::optional<nlohmann::json> extraParam;
    std::optional<std::vector<std::shared_ptr<AIBabyDataSourceModel>>> aiBabyDataSource;
    std::optional<std::string> aiBabyRaceID;
    const std::unique_ptr<AIBabyDataHelper> helper;
    std::atomic<bool> requesting{false};
    // Seconds since 1970: the creation, then the start of the latest generation.
    std::atomic<double> startTime;

private:
    void sendEvent(const std::string& operateCode,
                   const std::string& associate,
                   const std::string& tab,
                   const std::string& position) const;
};

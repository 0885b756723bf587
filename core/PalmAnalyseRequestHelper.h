#pragma once

#include "core/QuestionNetworkHelper.h"

// The palm service's sender: the quiz sender's request and reply forms with the palm host (one
// fixed host for every country) and the palm keys. Its device description writes the zone under
// "zone" where the quiz one writes "zone_id". Replies, and the failure of a URL that does not parse,
// are handed to the main queue before the completion runs, since the palm feature draws them
// straight away.
class PalmAnalyseRequestHelper : public QuestionNetworkHelper {
public:
    PalmAnalyseRequestHelper();

    void post(std::string_view url, std::string_view path, MessageCompletion completion) override;

    [[nodiscard]] std::string cipherKey() const override;
    [[nodiscard]] std::string host() const override;

    [[nodiscard]] static nlohmann::json palmDevice();

protected:
    [[nodiscard]] std::string signingKey() const override;
};

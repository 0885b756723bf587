#include "core/ShopModuleNetworkHelper.h"

#include "core/AppSettings.h"
#include "core/SignedRequest.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileManager.h"

ShopModuleNetworkHelper::ShopModuleNetworkHelper(std::string moduleId)
    : moduleId_(std::move(moduleId)),
      path_("/quillomart/rest/store/module/" + moduleId_ +
            "?phead=" + ShopNetworkHelper::deviceInfoParameter() + "&pageId=0"),
      savePath_(foundation::FileManager::documentsDirectory() /
                ("module-" + moduleId_ + "-" + SignedRequest::serviceLanguage())),
      networkHelper_(std::nullopt, HttpMethod::GET, {}) {
    ZENTROVA_ASSERT_MAIN_THREAD();
}

void ShopModuleNetworkHelper::loadModuleData() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const auto cached = foundation::FileManager::readFile(savePath_);
    const auto parsed = cached ? SignedRequest::parseJSON(*cached) : std::nullopt;
    if (auto listener = delegate.lock()) {
        if (parsed && parsed->is_object()) {
            listener->onModuleDataLoaded(*parsed, true);
        } else {
            listener->onModuleDataFailed(std::string(kNoCacheMessage), 0, true);
        }
    }

    networkHelper_.request(
        path_, [delegate = delegate, savePath = savePath_](int status, std::optional<nlohmann::json> data,
                                                           std::optional<std::string> message) {
            if (status == 200 && data) {
                const auto pretty = SignedRequest::prettyJSON(*data);
                if (!pretty || !foundation::FileManager::writeAtomically(savePath, *pretty)) {
                    printLog("module cache write failed: " + savePath.filename().string());
                }
                foundation::dispatchToMain([delegate, data = std::move(*data)] {
                    if (auto listener = delegate.lock()) {
                        listener->onModuleDataLoaded(data, false);
                    }
                });
                return;
            }
            foundation::dispatchToMain([delegate, status, message = message.value_or("")] {
                if (auto listener = delegate.lock()) {
                    listener->onModuleDataFailed(message, status, false);
                }
            });
        });
}

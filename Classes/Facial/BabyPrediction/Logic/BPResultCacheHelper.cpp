/*
 * Keeps the generated pictures and their addresses in two maps under the same module id, so a
 * picture can be shown again without a new request. addResult writes both maps in one call, and
 * cachedResult reads the picture map alone. Both assert the main thread, because nothing here
 * locks.
 */
#include "Classes/Facial/BabyPrediction/Logic/BPResultCacheHelper.h"

#include <memory>

#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"

namespace {

std::string describe(const gfx::Image& image) {
    const auto size = image.size();
    return "<image " + std::to_string(size.width) + " x " + std::to_string(size.height) + ">";
}

}  // namespace

BPResultCacheHelper& BPResultCacheHelper::shared() {
    return foundation::Environment::current().shared<BPResultCacheHelper>(
        +[] { return std::make_unique<BPResultCacheHelper>(); });
}

void BPResultCacheHelper::addResult(const std::string& moduleId,
                                    const gfx::Image& image,
                                    const std::string& url) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    caches.insert_or_assign(moduleId, image);
    imageUrlCaches.insert_or_assign(moduleId, url);
    printLog("添加宝宝结果图缓存 modelID" + moduleId + " 图片" + describe(image) + " 阿里云图片链接" + url);
}

std::optional<gfx::Image> BPResultCacheHelper::cachedResult(const std::string& moduleId) const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const auto it = caches.find(moduleId);
    // A miss is a normal answer and leaves no log line; a hit does.
    if (it == caches.end()) {
        return std::nullopt;
    }
    printLog("宝宝结果图获取 modelID" + moduleId + " 图片" + describe(it->second));
    return it->second;
}

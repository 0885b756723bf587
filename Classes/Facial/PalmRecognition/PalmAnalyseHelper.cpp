/*
 * Takes a palm image through three steps: a JPEG file in the caches, an upload of that file, and a
 * request that carries the upload record to the palm service. Each step starts the next from its
 * callback, and the callbacks hold a shared pointer to the helper, so the caller need not keep it.
 * A step that fails and an answer that does not fit end in the same failure report.
 */
#include "Classes/Facial/PalmRecognition/PalmAnalyseHelper.h"

#include "Classes/Facial/Common/FacialCheckHelper.h"
#include "core/AliOSSUploadHelper.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileManager.h"
#include "statistics/ATDeviceInfo.h"

PalmAnalyseHelper::PalmAnalyseHelper() : netWorkHelper(std::make_unique<PalmAnalyseRequestHelper>()) {}

void PalmAnalyseHelper::start(const gfx::Image& handImage) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto self = shared_from_this();
    const auto path = foundation::FileManager::cachesDirectory() / kImageFileName;
    const auto jpeg = handImage.encodeJPEG(1.0);
    (void)foundation::FileManager::createDirectories(path.parent_path());
    // The result of making the directory is ignored because a missing directory shows up here as a
    // failed write.
    if (!jpeg || !foundation::FileManager::writeAtomically(path, *jpeg)) {
        // Reported on the next turn, as a reading that ran would be.
        foundation::DispatchQueue::main().async([self] { self->fail(); });
        return;
    }
    AliOSSUploadHelper::shared().uploadImage(
        std::nullopt, path.string(), true,
        [self](const S3ImageInfoModel& model) {
            auto image = model.toDictionary();
            image["clound_tag"] =
                FacialCheckHelper::cloundTag(false, ATDeviceInfo::countryCode().value_or(""));
            self->requestIdentity(std::move(image));
        },
        [self](const TransferError&) { self->fail(); });
}

void PalmAnalyseHelper::requestIdentity(nlohmann::json image) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // The body sits on the sender, so it has to be complete before send is called.
    netWorkHelper->body = nlohmann::json{{"device", netWorkHelper->devicesDict}, {"image", std::move(image)}};
    auto self = shared_from_this();
    // The palm sender hands its replies to the main queue itself.
    netWorkHelper->send(kIdentityPath, [self](std::optional<nlohmann::json> dictionary, const std::string&) {
        self->handleAnswer(dictionary);
    });
}

void PalmAnalyseHelper::handleAnswer(const std::optional<nlohmann::json>& dictionary) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!dictionary || !dictionary->is_object()) {
        fail();
        return;
    }
    const auto list = dictionary->find("hand_info");
    if (list == dictionary->end() || !list->is_array() || list->empty()) {
        fail();
        return;
    }
    // One entry that is not an object fails the whole answer. palmInfosFromJSON alone would drop
    // it and report a shorter reading as a success.
    for (const auto& element : *list) {
        if (!element.is_object()) {
            fail();
            return;
        }
    }
    const auto infos = palmInfosFromJSON(*list);
    if (auto receiver = delegate.lock()) {
        receiver->handCheckDidSucceed(infos);
    }
}

void PalmAnalyseHelper::fail() {
    if (auto receiver = delegate.lock()) {
        receiver->handCheckDidFail();
    }
}

/*
 * Holds the latest palm photo and reading in memory and mirrors them to two files. The constructor
 * loads whatever the files give, and setResult() replaces the memory copy first and then writes
 * the files, so the running app has the new result even if a write fails.
 */
#include "Classes/Facial/PalmRecognition/PAResultHelper.h"

#include "platform/foundation/Environment.h"
#include "platform/foundation/FileManager.h"

namespace {

std::filesystem::path imagePath() {
    return foundation::FileManager::homeDirectory() / "Documents" / "pa_hand_img.jpg";
}

std::filesystem::path infosPath() {
    return foundation::FileManager::homeDirectory() / "Documents" / "pa_hand_infos";
}

}  // namespace

PAResultHelper& PAResultHelper::shared() {
    return foundation::Environment::current().shared<PAResultHelper>(
        +[] { return std::make_unique<PAResultHelper>(); });
}

PAResultHelper::PAResultHelper() {
    handImage = gfx::Image::fromFile(imagePath());
    if (const auto text = foundation::FileManager::readTextFile(infosPath())) {
        // Exceptions are off here, so broken text parses to a discarded value; that is not an
        // array, and handInfos stays empty.
        const auto json = nlohmann::json::parse(*text, nullptr, false);
        if (json.is_array()) {
            handInfos = palmInfosFromJSON(json);
        }
    }
}

void PAResultHelper::setResult(const gfx::Image& image, const PalmInfoList& infos) {
    handImage = image;
    handInfos = infos;
    foundation::FileManager::createDirectories(imagePath().parent_path());
    // If encoding fails, the write is skipped and the photo file stays as it was.
    if (const auto jpeg = image.encodeJPEG(1.0)) {
        (void)foundation::FileManager::writeAtomically(imagePath(), *jpeg);
    }
    // Text the JSON cannot carry (not UTF-8) leaves the older file; the next reading writes again.
    try {
        (void)foundation::FileManager::writeAtomically(infosPath(), palmInfosToJSON(infos).dump());
    } catch (const nlohmann::json::exception&) {
    }
}

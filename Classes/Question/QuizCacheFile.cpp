/*
 * Builds the path of a cache file and writes a reply there as indented JSON.
 */
#include "Classes/Question/QuizCacheFile.h"

#include "core/AppSettings.h"
#include "platform/foundation/FileManager.h"

namespace quizcache {

std::string pathOf(std::string_view name) {
    return foundation::FileManager::documentsDirectory().string() + "/" + std::string(name);
}

void store(const std::string& path, const nlohmann::json& reply) {
    std::string text;
    try {
        // Throws when a string in the reply is not valid UTF-8; returning before the write leaves
        // the previous file untouched.
        text = reply.dump(2);
    } catch (const nlohmann::json::exception& error) {
        printLog(std::string("quiz cache not written: ") + error.what());
        return;
    }
    if (!foundation::FileManager::writeAtomically(path, text)) {
        printLog("quiz cache not written: " + path);
    }
}

}  // namespace quizcache

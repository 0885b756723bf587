#include "core/Logger.h"

#include <string>

#include "core/AppSettings.h"
#include "platform/foundation/FileManager.h"

void Logger::saveDebugImage(const gfx::Image& image, std::string_view name) {
#ifdef NDEBUG
    (void)image;
    (void)name;
#else
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos) {
        return;
    }
    const auto jpeg = image.encodeJPEG(1.0);
    if (!jpeg) {
        return;
    }
    const auto path = foundation::FileManager::documentsDirectory() / std::string(name);
    (void)foundation::FileManager::writeAtomically(path, *jpeg);
    printLog("[INFO] [🤚PalmLineDrawingView🤚] --- Did save image - " + path.string());
#endif
}

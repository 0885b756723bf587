#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/graphics/Image.h"

// The generated baby pictures of this process by module id, with the address each came from, and
// the blurred analysis cover made once. Memory only: empty at launch, emptied by the result screen
// when it leaves. One shared instance, made on first use. Main thread.
class BPResultCacheHelper {
public:
    static BPResultCacheHelper& shared();

    // Replaces any earlier picture and address of the module.
    void addResult(const std::string& moduleId, const gfx::Image& image, const std::string& url);
    [[nodiscard]] std::optional<gfx::Image> cachedResult(const std::string& moduleId) const;

    std::map<std::string, gfx::Image> caches;
    std::map<std::string, std::string> imageUrlCaches;
    std::optional<gfx::Image> bluryImageOnce;
};

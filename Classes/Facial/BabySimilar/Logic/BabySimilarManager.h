#pragma once

#include <map>
#include <string>

#include "platform/graphics/Image.h"

// The baby pictures of the current similarity result, keyed by the bucket's ratio key ("0.3",
// "0.5", "0.7"): written and emptied by the result screen, read by its save steps. One per process
// environment. Main queue only.
class BabySimilarManager {
public:
    [[nodiscard]] static BabySimilarManager& shared();

    std::map<std::string, gfx::Image> effectImageDict;
};

#pragma once

#include <functional>
#include <string>

#include "platform/graphics/Image.h"

// What the article detail screen asks of parts that live elsewhere: the rating logic (its prompt
// after an article read to the end, and its like-button events) and the album's saving of an image.
// Each is one replaceable function; the app installs the real ones where they are built, and until
// then the rating calls do nothing and saving adds the image to the photo library directly.
// Main thread only.
namespace articleconnections {

struct Rating {
    // After leaving an article read to the end (the rating logic's tab "4").
    std::function<void(const std::string& tab)> showGradeGuide;
    // A tap on like.
    std::function<void(const std::string& tab)> uploadRateLikeClick;
    // Whether the system rating prompt may show now (it schedules it when so).
    std::function<bool()> canShowSystemGrade;
    std::function<void(const std::string& enter, const std::string& tab)> uploadSystemRateEvent;
};

// The installed rating calls; empty members are skipped (canShowSystemGrade counts as false).
Rating& rating();

using SaveCompletion = std::function<void(bool success)>;
using SaveImage = std::function<void(const gfx::Image& image, const std::string& name, SaveCompletion completion)>;
// Saves an image into the photo album under a name; the completion comes on the main queue.
SaveImage& saveImageToAlbum();
// The saving that stands in until the album helper is connected: the image as a new asset of the
// photo library (the caller has the permission already).
void saveToPhotoLibrary(const gfx::Image& image, const std::string& name, SaveCompletion completion);

}  // namespace articleconnections

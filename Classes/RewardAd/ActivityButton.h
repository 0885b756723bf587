#pragma once

#include <optional>

#include "Classes/Common/UI/Widget/HighlightButton.h"

enum class ActivityButtonType { normal, completed };

// The watch-a-video button of the home screen's video-activity cell: the sweeping highlight over the
// activity background with the "Activity_Watch_Ad" title. It looks the same before and after the
// day's video; `type` only records which. Made in code only. Main thread.
class ActivityButton : public HighlightButton {
public:
    static constexpr const char* kHighlightImageName = "activity_highlight";
    static constexpr const char* kBackgroundImageName = "ativity_Button_BG";
    static constexpr const char* kTitleKey = "Activity_Watch_Ad";
    static constexpr double kTitleFontSize = 13;

    explicit ActivityButton(ActivityButtonType type);

    std::optional<ActivityButtonType> type;
};

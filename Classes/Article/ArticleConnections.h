#pragma once

#include <functional>
#include <string>

// What the article detail screen asks of the rating logic, which lives with the home screen: its
// prompt after an article read to the end and its like-button events. Each is one replaceable
// function that the rating logic installs; until then the calls do nothing. Main thread only.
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

}  // namespace articleconnections

#pragma once

#include <functional>
#include <string>

// The rating calls of the quiz's like buttons: the like's usage event, the question whether the
// system's review prompt may be scheduled now, and that prompt's usage event. The rating helper of
// the home screen answers them once it is installed; until then the like logs no rating event and
// no prompt is scheduled, a quiz page that is left shows no grade guide and its own prompt never
// holds the interstitials back.
//
// One per environment (shared()). Main thread only.
struct QuestionGradeHooks {
    [[nodiscard]] static QuestionGradeHooks& shared();

    // "c000_rate_like_cli" with the tab.
    std::function<void(const std::string& tab)> uploadRateLikeClick;
    // True when the review prompt has been scheduled; immediately false asks for a later prompt.
    std::function<bool(bool immediately)> canShowSystemGrade;
    // "f000_rate_sys" with the entry and the tab.
    std::function<void(const std::string& enter, const std::string& tab)> uploadSystemRateEvent;

    // The quiz page's leaving: whether the rating helper's own prompt may show now (which holds the
    // interstitials back), and the grade guide for a tab, which shows only when its rules allow.
    std::function<bool()> canShowIllegalGrade;
    std::function<void(const std::string& tab)> showGradeGuide;

    [[nodiscard]] bool illegalGradeShowable() const { return canShowIllegalGrade && canShowIllegalGrade(); }
    void gradeGuide(const std::string& tab) const {
        if (showGradeGuide) {
            showGradeGuide(tab);
        }
    }

    void rateLikeClick(const std::string& tab) const {
        if (uploadRateLikeClick) {
            uploadRateLikeClick(tab);
        }
    }
    [[nodiscard]] bool systemGradeScheduled(bool immediately) const {
        return canShowSystemGrade && canShowSystemGrade(immediately);
    }
    void systemRateEvent(const std::string& enter, const std::string& tab) const {
        if (uploadSystemRateEvent) {
            uploadSystemRateEvent(enter, tab);
        }
    }
};

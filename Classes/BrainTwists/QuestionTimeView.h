#pragma once

#include <memory>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// Hears that a brain-teaser question's time is up. Held weakly.
class QuestionTimeViewDelegate {
public:
    virtual ~QuestionTimeViewDelegate() = default;
    virtual void questionTimeOver() = 0;
};

// The 30-second countdown of a brain-teaser question: a pill showing the seconds left as two digits
// and "s". It ticks once a second from creation; at zero it stops, tells the delegate and posts
// "BrainTimeOverKey" (neither without a delegate).
//
// Time spent while the app was inactive is caught up on becoming active, but only while the
// countdown still has its timer (running or paused): once an answer, a reveal or a time-out has
// stopped it, the seconds left at that moment stand. Other objects stop the countdown by
// invalidating and dropping `timer`, pause it with a fire date in the distant future and resume it
// with one in the past. The view owns its timer and its observers (which call it back through
// `this`), so releasing it stops both.
// Main thread only.
class QuestionTimeView : public ui::View {
public:
    static constexpr const char* kTimeOverNotification = "BrainTimeOverKey";
    static constexpr int kSeconds = 30;

    explicit QuestionTimeView(const gfx::Rect& frame = {});

    // Back to 30 with a new timer.
    void restart();
    // One tick.
    void autoScroll();
    void becomeDeath();
    void didBecomeActive();

    [[nodiscard]] std::shared_ptr<QuestionTimeViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QuestionTimeViewDelegate> delegate) { delegate_ = std::move(delegate); }

    [[nodiscard]] const std::shared_ptr<ui::View>& bgView();
    [[nodiscard]] const std::shared_ptr<ui::Label>& numberLab();
    [[nodiscard]] const std::shared_ptr<ui::Label>& secondLab();

    // Two digits: "30" … "10", "09" … "00".
    [[nodiscard]] static std::string twoDigits(int seconds);

    std::unique_ptr<foundation::Timer> timer;
    int secondNumber = kSeconds;
    double becomeDeathTime = 0;
    bool isResignActive = false;

private:
    void startTimer();
    void timeOver();

    std::weak_ptr<QuestionTimeViewDelegate> delegate_;
    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<ui::Label> numberLab_;
    std::shared_ptr<ui::Label> secondLab_;
    foundation::ObserverToken activeToken_;
    foundation::ObserverToken resignToken_;
};

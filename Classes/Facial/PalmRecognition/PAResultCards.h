#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Classes/Facial/PalmRecognition/PalmInfoModel.h"
#include "platform/foundation/Timer.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The cards of the palm report. Each shows either its placeholder (the report is locked, loading
// or waiting for its countdown) or its record. Main thread.

// The photo of the palm and, once the reading is in, a few words per line: white
// "GothamRounded-Book" 12 with each line's name in "41E7DA".
class PASummaryView : public ui::View {
public:
    PASummaryView();
    void setHandImage(const std::optional<gfx::Image>& image);
    // Empties the text: the photo alone.
    void showPlaceholder();
    void fill(const PalmReadingParts& parts);
    [[nodiscard]] static gfx::AttributedText summaryText(const PalmReadingParts& parts);

    const std::shared_ptr<ui::ImageView> imageView;
    const std::shared_ptr<ui::Label> textLabel;
};

// The pending report's expert: the countdown to the report's deadline, told once it ends.
class PAExpertDelegate {
public:
    virtual ~PAExpertDelegate() = default;
    virtual void expertReportDidFinish() = 0;
};

// Shows the countdown of the pending hand report while it runs, ticking each second; at the
// deadline it stops and tells its delegate (weak), which fills the report.
class PAExpertView : public ui::View {
public:
    PAExpertView();
    void refresh();
    void tick();

    std::weak_ptr<PAExpertDelegate> delegate;
    const std::shared_ptr<ui::Label> countdownLabel;

private:
    std::unique_ptr<foundation::Timer> timer_;
};

// One line's analysis: its title, its score or (wisdom) its IQ slider over the maximum 150, and its
// text. The love card carries the expert view.
class PAAnalysisCardView : public ui::View {
public:
    enum class Kind { love, wisdom, health };
    static constexpr double kIQMaximum = 150;

    explicit PAAnalysisCardView(Kind kind);
    void showPlaceholder();
    void fill(const PalmInfoModel& info);
    [[nodiscard]] bool isPlaceholder() const { return placeholder_; }
    // The slider's share (wisdom: the line's value, 0 … 1).
    [[nodiscard]] double sliderValue() const { return sliderValue_; }

    const Kind kind;
    std::weak_ptr<PAExpertDelegate> delegate;
    const std::shared_ptr<ui::Label> titleLabel;
    const std::shared_ptr<ui::Label> scoreLabel;
    const std::shared_ptr<ui::Label> contentLabel;
    const std::shared_ptr<ui::View> sliderTrack;
    const std::shared_ptr<ui::View> sliderFill;
    const std::shared_ptr<PAExpertView> expertView;

private:
    bool placeholder_ = true;
    double sliderValue_ = 0;
};

// The reading failed: the palm photo and a retry.
class PAFailedDelegate {
public:
    virtual ~PAFailedDelegate() = default;
    virtual void failedViewDidTapRetry() = 0;
};

class PAFailedView : public ui::View {
public:
    PAFailedView();
    void clickRetry();

    std::weak_ptr<PAFailedDelegate> delegate;
    const std::shared_ptr<ui::ImageView> imageView;
    const std::shared_ptr<ui::Label> tipLabel;
    const std::shared_ptr<ui::Button> retryButton;
};

// The retest confirmation over a result page.
class ResetDataDelegate {
public:
    virtual ~ResetDataDelegate() = default;
    virtual void onResetCancel() = 0;
    virtual void onResetSure() = 0;
};

class ResetDataAlertView : public ui::View {
public:
    ResetDataAlertView();
    [[nodiscard]] static std::shared_ptr<ResetDataAlertView> loadFromNib();
    void clickCancel();
    void clickSure();

    std::weak_ptr<ResetDataDelegate> delegate;
    const std::shared_ptr<ui::Label> messageLabel;
    const std::shared_ptr<ui::Button> cancelButton;
    const std::shared_ptr<ui::Button> sureButton;
};

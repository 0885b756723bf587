#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

// The normal layout's before-and-after card: the photo on the left, the aged picture on the right.
// While the age is locked or on its way the right side shows the photo blurred; after a failure a
// retry button lies over it. Main thread.
class OldFacialConstrastView : public ui::View {
public:
    static constexpr double kCornerRadius = 12;

    explicit OldFacialConstrastView(const gfx::Rect& frame = {});

    void setSourceImage(const std::optional<gfx::Image>& image);
    // The aged picture; none shows the photo in its place.
    void setAfterImage(const std::optional<gfx::Image>& image);
    void setLocked(bool locked);
    void setRetryShown(bool shown);

    bool isLock = true;
    std::function<void()> retryRequest;

    std::shared_ptr<ui::ImageView> beforeImageView;
    std::shared_ptr<ui::ImageView> afterImageView;
    std::shared_ptr<ui::ImageView> blurImageView;
    std::shared_ptr<ui::Button> retryBtn;
    std::shared_ptr<ui::Label> beforeLabel;
    std::shared_ptr<ui::Label> afterLabel;

    void layoutSubviews() override;

private:
    std::optional<gfx::Image> source_;
};

// One age of the ads plan's comparison carousel: the photo as its background, the aged picture over
// it once it came, and while it has none the blurred photo with the retry (or unlock) button.
class AdsPlanConstrastItemView : public ui::View {
public:
    AdsPlanConstrastItemView();

    void setSourceImage(const std::optional<gfx::Image>& image);
    void showPicture(const gfx::Image& image);
    // Back to the blurred photo, with the retry button when `retry`.
    void showLocked(bool retry);
    [[nodiscard]] bool hasPicture() const { return !resultImageView->isHidden(); }

    std::shared_ptr<ui::ImageView> bgImageView;
    std::shared_ptr<ui::ImageView> resultImageView;
    std::shared_ptr<ui::ImageView> blurView;
    std::shared_ptr<ui::View> retryView;
    std::shared_ptr<ui::Button> retryBtn;
    std::shared_ptr<ui::Label> ageLabel;

    void layoutSubviews() override;
};

// The ads plan's comparison: one page per age, moved in step with the age picker (the picker drives
// it; it does not scroll under a finger). Main thread.
class AdsPlanOldFacialConstrastView : public ui::View {
public:
    static constexpr int kItemCount = 6;

    explicit AdsPlanOldFacialConstrastView(const gfx::Rect& frame = {});

    void setSourceImage(const std::optional<gfx::Image>& image);
    void scrollToItem(int index, ui::Animated animated);
    [[nodiscard]] const std::shared_ptr<AdsPlanConstrastItemView>& item(int index) const;
    [[nodiscard]] int currentItem() const { return current_; }

    std::function<void()> retryRequest;
    std::shared_ptr<ui::ScrollView> scrollView;

    void layoutSubviews() override;

private:
    std::array<std::shared_ptr<AdsPlanConstrastItemView>, kItemCount> items_;
    int current_ = 4;
};

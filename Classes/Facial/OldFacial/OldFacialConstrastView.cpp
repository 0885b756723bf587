/*
 * Builds the before-and-after views of both layouts: a single card, and a carousel with six pages.
 * They hold display state only: the owner hands in the photo, then switches between blurred,
 * picture and retry states, and taps come back through retryRequest without telling which age is
 * meant. States change by hiding stacked views, so the order in which subviews are added decides
 * what covers what. Frames are computed in layoutSubviews from the current bounds.
 */
#include "Classes/Facial/OldFacial/OldFacialConstrastView.h"

#include <algorithm>
#include <string>

#include "Classes/Facial/OldFacial/ImageBlurExtension.h"
#include "core/AppSettings.h"
#include "platform/ui/Make.h"

namespace {

constexpr double kLabelHeight = 28;
constexpr double kBlurLevel = 0.3;
constexpr gfx::Color kCardColor = gfx::Color::fromRGBValue(0x2F2881);
constexpr gfx::Color kRetryColor = gfx::Color::fromRGBValue(0x7B61FF);

// An absent photo gives an absent blur, so clearing the source image also clears the plate made
// from it.
std::optional<gfx::Image> blurred(const std::optional<gfx::Image>& image) {
    if (!image) {
        return std::nullopt;
    }
    return ImageBlurExtension::boxBlurred(*image, kBlurLevel);
}

std::shared_ptr<ui::Label> captionLabel(const char* key) {
    auto label = ui::make<ui::Label>();
    label->setText(localizedString(key));
    label->setTextColor(gfx::colors::white);
    label->setFont(gfx::Font::named("GothamRounded-Book", 13).value_or(gfx::Font::system(13)));
    label->setTextAlignment(gfx::TextAlignment::center);
    label->setBackgroundColor(gfx::colors::black.withAlpha(0.35));
    return label;
}

std::shared_ptr<ui::Button> retryButton() {
    auto button = ui::make<ui::Button>();
    button->setTitle(localizedString("OldFaical_Retry"));
    button->setTitleColor(gfx::colors::white);
    button->setBackgroundColor(kRetryColor);
    button->layer().setCornerRadius(18);
    return button;
}

std::shared_ptr<ui::ImageView> photoView() {
    auto view = ui::make<ui::ImageView>();
    view->setContentMode(ui::ContentMode::scaleAspectFill);
    view->setClipsToBounds(true);
    return view;
}

}  // namespace

// ---- OldFacialConstrastView

OldFacialConstrastView::OldFacialConstrastView(const gfx::Rect& frame)
    : ui::View(frame),
      beforeImageView(photoView()),
      afterImageView(photoView()),
      blurImageView(photoView()),
      retryBtn(retryButton()),
      beforeLabel(captionLabel("OldFacial_Before")),
      afterLabel(captionLabel("OldFacial_After")) {
    setBackgroundColor(kCardColor);
    layer().setCornerRadius(kCornerRadius);
    setClipsToBounds(true);
    // Later views lie above earlier ones: the blur covers the aged picture, the captions stay
    // readable over the blur, and the retry button comes last so that nothing here covers it. The
    // blur starts visible, which matches isLock being true at first.
    for (const auto& view :
         {std::shared_ptr<ui::View>(beforeImageView), std::shared_ptr<ui::View>(afterImageView),
          std::shared_ptr<ui::View>(blurImageView), std::shared_ptr<ui::View>(beforeLabel),
          std::shared_ptr<ui::View>(afterLabel), std::shared_ptr<ui::View>(retryBtn)}) {
        addSubview(view);
    }
    retryBtn->setHidden(true);
    // The action keeps a bare this, so the button must not fire once the card is gone.
    // retryRequest is read at the tap and may therefore be set later or left empty.
    retryBtn->addAction(
        [this](ui::Control&) {
            if (retryRequest) {
                retryRequest();
            }
        },
        ui::ControlEvents::touchUpInside);
}

void OldFacialConstrastView::setSourceImage(const std::optional<gfx::Image>& image) {
    source_ = image;
    beforeImageView->setImage(image);
    blurImageView->setImage(blurred(image));
    // The photo stands in on the right until a picture is set; a picture already there stays when
    // the source changes.
    if (!afterImageView->image()) {
        afterImageView->setImage(image);
    }
}

// Without a picture the right side falls back to the photo last given to setSourceImage, which is
// why source_ keeps it.
void OldFacialConstrastView::setAfterImage(const std::optional<gfx::Image>& image) {
    afterImageView->setImage(image ? image : source_);
}

void OldFacialConstrastView::setLocked(bool locked) {
    isLock = locked;
    blurImageView->setHidden(!locked);
}

void OldFacialConstrastView::setRetryShown(bool shown) {
    retryBtn->setHidden(!shown);
}

void OldFacialConstrastView::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto size = bounds().size;
    // A card of 300 by 200 has a half of 150: the photo spans 0 to 149 and the picture 151 to 300,
    // leaving a gap of 2. The retry button starts at 150 + (150 - 110) / 2 = 170 and is centred in
    // the right half.
    const double half = size.width / 2;
    beforeImageView->setFrame({0, 0, half - 1, size.height});
    afterImageView->setFrame({half + 1, 0, half - 1, size.height});
    blurImageView->setFrame(afterImageView->frame());
    beforeLabel->setFrame({0, size.height - kLabelHeight, half - 1, kLabelHeight});
    afterLabel->setFrame({half + 1, size.height - kLabelHeight, half - 1, kLabelHeight});
    retryBtn->setFrame({half + (half - 110) / 2, (size.height - 36) / 2, 110, 36});
}

// ---- AdsPlanConstrastItemView

AdsPlanConstrastItemView::AdsPlanConstrastItemView()
    : bgImageView(photoView()),
      resultImageView(photoView()),
      blurView(photoView()),
      retryView(ui::make<ui::View>()),
      retryBtn(retryButton()),
      ageLabel(ui::make<ui::Label>()) {
    setBackgroundColor(kCardColor);
    layer().setCornerRadius(OldFacialConstrastView::kCornerRadius);
    setClipsToBounds(true);
    ageLabel->setTextColor(gfx::colors::white);
    ageLabel->setFont(gfx::Font::named("GothamRounded-Bold", 18).value_or(gfx::Font::boldSystem(18)));
    ageLabel->setTextAlignment(gfx::TextAlignment::center);
    ageLabel->setBackgroundColor(gfx::colors::black.withAlpha(0.35));
    retryView->addSubview(retryBtn);
    for (const auto& view :
         {std::shared_ptr<ui::View>(bgImageView), std::shared_ptr<ui::View>(resultImageView),
          std::shared_ptr<ui::View>(blurView), retryView, std::shared_ptr<ui::View>(ageLabel)}) {
        addSubview(view);
    }
    // hasPicture() reads this hidden flag, so a new page must start with the result view hidden.
    resultImageView->setHidden(true);
    retryView->setHidden(true);
}

void AdsPlanConstrastItemView::setSourceImage(const std::optional<gfx::Image>& image) {
    bgImageView->setImage(image);
    blurView->setImage(blurred(image));
}

void AdsPlanConstrastItemView::showPicture(const gfx::Image& image) {
    resultImageView->setImage(image);
    resultImageView->setHidden(false);
    blurView->setHidden(true);
    retryView->setHidden(true);
    bgImageView->setHidden(true);
}

// The aged picture is hidden but not dropped. From here hasPicture() is false until showPicture
// runs again.
void AdsPlanConstrastItemView::showLocked(bool retry) {
    resultImageView->setHidden(true);
    bgImageView->setHidden(false);
    blurView->setHidden(false);
    retryView->setHidden(!retry);
}

void AdsPlanConstrastItemView::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto box = bounds();
    for (const auto& view :
         {std::shared_ptr<ui::View>(bgImageView), std::shared_ptr<ui::View>(resultImageView),
          std::shared_ptr<ui::View>(blurView), retryView}) {
        view->setFrame(box);
    }
    retryBtn->setFrame({(box.width() - 110) / 2, (box.height() - 36) / 2, 110, 36});
    ageLabel->setFrame({0, box.height() - 32, box.width(), 32});
}

// ---- AdsPlanOldFacialConstrastView

AdsPlanOldFacialConstrastView::AdsPlanOldFacialConstrastView(const gfx::Rect& frame)
    : ui::View(frame), scrollView(ui::make<ui::ScrollView>()) {
    // One text per page. The list must keep the length of kItemCount and the order of the screen's
    // age table, because pages are addressed by index alone.
    static constexpr const char* kAges[] = {"10", "15", "25", "40", "60", "80"};
    scrollView->setScrollEnabled(false);
    scrollView->setShowsHorizontalScrollIndicator(false);
    scrollView->setContentInsetAdjustmentBehavior(ui::ContentInsetAdjustmentBehavior::never);
    addSubview(scrollView);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        items_[i] = ui::make<AdsPlanConstrastItemView>();
        items_[i]->ageLabel->setText(kAges[i]);
        items_[i]->showLocked(false);
        items_[i]->retryBtn->addAction(
            [this](ui::Control&) {
                if (retryRequest) {
                    retryRequest();
                }
            },
            ui::ControlEvents::touchUpInside);
        scrollView->addSubview(items_[i]);
    }
}

void AdsPlanOldFacialConstrastView::setSourceImage(const std::optional<gfx::Image>& image) {
    for (const auto& item : items_) {
        item->setSourceImage(image);
    }
}

// An index out of range is clamped, so -1 gives the first page and 9 the last, and the reference
// returned always names an element of items_. scrollToItem ignores such an index instead.
const std::shared_ptr<AdsPlanConstrastItemView>& AdsPlanOldFacialConstrastView::item(int index) const {
    return items_[static_cast<std::size_t>(std::clamp(index, 0, kItemCount - 1))];
}

void AdsPlanOldFacialConstrastView::scrollToItem(int index, ui::Animated animated) {
    if (index < 0 || index >= kItemCount) {
        return;
    }
    // The page is recorded before the layout pass, since layoutSubviews places the offset from
    // current_. The pass must come before the offset is computed, because the scroll view's width
    // is still 0 until it has been laid out.
    current_ = index;
    layoutIfNeeded();
    scrollView->setContentOffset({scrollView->bounds().width() * index, 0}, animated);
}

void AdsPlanOldFacialConstrastView::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto size = bounds().size;
    scrollView->setFrame(bounds());
    for (std::size_t i = 0; i < items_.size(); ++i) {
        // With a width of 320, page 2 starts at 648 and is 304 wide, while its scroll offset is
        // 640: the margin of 8 on both sides lies inside the page, so offsets stay whole multiples
        // of the width.
        items_[i]->setFrame({size.width * static_cast<double>(i) + 8, 0, size.width - 16, size.height});
    }
    scrollView->setContentSize({size.width * kItemCount, size.height});
    // After a change of size the old offset would point between two pages, so the current page is
    // set again without animation.
    scrollView->setContentOffset({size.width * current_, 0});
}

/*
 * Builds the switch's content in code and registers that builder under the interface file's name.
 * When a selector awakes it loads the content with itself as owner: the builder makes two coloured
 * halves, points both buttons at the owner and publishes containers and icons under outlet names,
 * which bindOutlets uses to fill the weak fields. A tap then goes from the button to the selector,
 * which passes the sender's tag on to its delegate.
 */
#include "Classes/Common/UI/Widget/GenderSelector.h"

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Common/UI/Widget/internal/WidgetInterfaceFile.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAssets.h"

namespace {

using ui::AutoresizingMask;

// The size the content is built at; the autoresizing masks adapt the halves and their parts when
// the content view is resized.
constexpr double kWidth = 160;
constexpr double kHeight = 44;
constexpr double kIconSide = 24;
constexpr auto kFlexibleSize = AutoresizingMask::flexibleWidth | AutoresizingMask::flexibleHeight;
constexpr auto kFlexibleMargins =
    AutoresizingMask::flexibleLeftMargin | AutoresizingMask::flexibleRightMargin |
    AutoresizingMask::flexibleTopMargin | AutoresizingMask::flexibleBottomMargin;

// One half of the capsule: its tinted container, the icon centred in it and the button over it.
struct Half {
    std::shared_ptr<ui::View> container;
    std::shared_ptr<ui::ImageView> icon;
    std::shared_ptr<ui::Button> button;
};

// Makes one half at the given frame. The margin argument names the inner side that may stretch
// along with the width, so the left half stays against the left edge and the right half against
// the right edge.
Half makeHalf(ui::InterfaceFileBuilder& file,
              const gfx::Rect& frame,
              AutoresizingMask margin,
              const char* hex,
              const char* imageName,
              int tag) {
    Half half;
    half.container = file.make<ui::View>(frame);
    half.container->setBackgroundColor(WidgetStyle::hexColor(hex));
    half.container->setAutoresizingMask(kFlexibleSize | margin);

    half.icon = file.make<ui::ImageView>();
    half.icon->setImage(ui::imageNamed(imageName));
    half.icon->setContentMode(ui::ContentMode::scaleAspectFit);
    // Positions are relative to the container: in an 80 by 44 half the icon sits at x (80 - 24) /
    // 2 = 28 and y (44 - 24) / 2 = 10.
    half.icon->setFrame(
        {(frame.width() - kIconSide) / 2, (frame.height() - kIconSide) / 2, kIconSide, kIconSide});
    half.icon->setAutoresizingMask(kFlexibleMargins);
    half.container->addSubview(half.icon);

    // Added after the icon, so it lies on top and covers the whole half.
    half.button = file.make<ui::Button>(gfx::Rect(0, 0, frame.width(), frame.height()));
    half.button->setTag(tag);
    half.button->setAutoresizingMask(kFlexibleSize);
    half.container->addSubview(half.button);
    return half;
}

// The file: the boy's half on the left, the girl's on the right, each half of the width.
void buildFile(ui::InterfaceFileBuilder& file) {
    auto content = file.make<ui::View>(gfx::Rect(0, 0, kWidth, kHeight));
    const Half left = makeHalf(file, {0, 0, kWidth / 2, kHeight}, AutoresizingMask::flexibleRightMargin,
                               "#4558FF", GenderSelector::kBoyImageName, GenderSelector::kBoyTag);
    const Half right =
        makeHalf(file, {kWidth / 2, 0, kWidth / 2, kHeight}, AutoresizingMask::flexibleLeftMargin, "#BB47FF",
                 GenderSelector::kGirlImageName, GenderSelector::kGirlTag);
    content->addSubview(left.container);
    content->addSubview(right.container);
    // Without an owner of this type the buttons get no action, but the views are still built and
    // connected.
    if (auto selector = file.ownerAs<GenderSelector>()) {
        for (const auto& button : {left.button, right.button}) {
            button->addTarget(selector, &GenderSelector::selectorBtnClick, ui::ControlEvents::touchUpInside);
        }
    }
    // These names must match the ones in bindOutlets.
    file.connect("leftContainer", left.container);
    file.connect("leftIcon", std::shared_ptr<ui::View>(left.icon));
    file.connect("rightContainer", right.container);
    file.connect("rightIcon", std::shared_ptr<ui::View>(right.icon));
    file.addTopLevelObject(content);
}

}  // namespace

void GenderSelector::registerInterfaceFile() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::InterfaceFileRegistry::shared().add(kInterfaceFileName, buildFile);
}

// Both buttons share this action, so the tag is what tells the sides apart; with no live delegate
// the tap is dropped.
void GenderSelector::selectorBtnClick(ui::Control& sender) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (auto d = delegate()) {
        d->genderSelected(sender.tag());
    }
}

void GenderSelector::awakeFromNib() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    View::awakeFromNib();
    setClipsToBounds(true);
    if (auto content = widgetfile::loadContentView(*this, kInterfaceFileName, registerInterfaceFile)) {
        content->setBackgroundColor(gfx::colors::clear);
    }
}

void GenderSelector::layoutSubviews() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    View::layoutSubviews();
    // Worked out on each layout because the height can change: 44 points high gives a radius of
    // 22. The clipping set on awake cuts the square halves to this shape.
    layer().setCornerRadius(bounds().height() / 2);
}

void GenderSelector::bindOutlets(ui::OutletBinder& binder) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    binder.outlet("leftContainer", leftContainer_);
    binder.outlet("leftIcon", leftIcon_);
    binder.outlet("rightContainer", rightContainer_);
    binder.outlet("rightIcon", rightIcon_);
}

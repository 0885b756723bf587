/*
 * Builds the pop-up's views and constraints in code and hands them over as named outlets, which
 * bindOutlets() collects under the same names. awakeFromNib() then styles the card, subscribes to
 * energy changes and shows the stored values; later changes arrive through powerHandleWithNoti().
 * Both routes use showPowerValue() for the points and set the countdown text themselves. The
 * outlets are locked when used, and a view that is gone is skipped.
 */
#include "Classes/BrainTwists/PowerIntruduceView.h"

#include <cstdio>

#include "Classes/BrainTwists/BrainPanelStyle.h"
#include "Classes/BrainTwists/BrainTwistsInterfaceFiles.h"
#include "Classes/BrainTwists/HitPointTool.h"
#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Extensions/LabelExtension.h"
#include "Extensions/ScreenScale.h"
#include "Extensions/ViewExtension.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {

constexpr double kCardWidth = 366;
constexpr double kCardRadius = 20;
// The two heights differ by kTextGap, 234 + 18 = 252: at scale 1 the full state drops the gap and
// gives it to the text, so the card keeps its height. Change the three together.
constexpr double kTextHeight = 234;
constexpr double kFullTextHeight = 252;
constexpr double kTextGap = 18;
constexpr double kLineHeight = 21;
constexpr double kTextFont = 12;

}  // namespace

void PowerIntruduceView::buildInterfaceFile(ui::InterfaceFileBuilder& file) {
    auto popup = file.make<PowerIntruduceView>();
    popup->setBackgroundColor(brainpanel::dimColor());
    auto card = file.make<ui::View>();
    auto title = file.make<ui::Label>();
    title->setFont(WidgetStyle::appFont(20));
    title->setTextColor(gfx::Color{1, 1, 1, 1});
    LabelExtension::setLocalizableKey(*title, kTitleKey);
    auto close = file.make<ui::Button>();
    close->setImage(ui::imageNamed("brain_close"), ui::ControlState::normal);
    auto icon = file.make<ui::ImageView>();
    auto value = file.make<ui::Label>();
    value->setFont(WidgetStyle::appFont(28));
    value->setTextColor(gfx::Color{1, 1, 1, 1});
    auto countdown = file.make<ui::Label>();
    countdown->setFont(WidgetStyle::appFont(16));
    countdown->setTextColor(WidgetStyle::hexColor("FFD536"));
    countdown->setTextAlignment(gfx::TextAlignment::center);
    auto scroll = file.make<ui::ScrollView>();
    scroll->setBackgroundColor(gfx::Color{0, 0, 0, 0});
    auto content = file.make<ui::Label>();
    content->setNumberOfLines(0);
    content->setTextColor(gfx::Color{1, 1, 1, 0.85});
    LabelExtension::setLocalizableKey(*content, kContentKey);

    popup->addSubview(card);
    card->addSubview(title);
    card->addSubview(close);
    card->addSubview(icon);
    card->addSubview(value);
    card->addSubview(countdown);
    card->addSubview(scroll);
    scroll->addSubview(content);

    // Kept so that they can be connected as outlets; styleCard() later rewrites the width,
    // showPowerValue() the other two.
    ui::layout::LayoutConstraint width;
    ui::layout::LayoutConstraint textTop;
    ui::layout::LayoutConstraint textHeight;
    // The card gets no height of its own: it follows from the chain of title, icon, text area and
    // the bottom inset of 24.
    card->makeConstraints([&](ConstraintMaker& make) {
        make.center().equalTo(*popup);
        width = make.width().equalTo(kCardWidth);
    });
    title->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*card).offset(24);
        make.centerX().equalTo(*card);
    });
    close->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*card).offset(16);
        make.right().equalTo(*card).offset(-16);
        make.size().equalTo(gfx::Size{28, 28});
    });
    // Icon and number sit on either side of the card's centre line, 6 points from it, which leaves
    // 12 between them however wide the number gets.
    icon->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(title->bottom()).offset(20);
        make.right().equalTo(card->centerX()).offset(-6);
        make.size().equalTo(gfx::Size{56, 48});
    });
    value->makeConstraints([&](ConstraintMaker& make) {
        make.centerY().equalTo(*icon);
        make.left().equalTo(card->centerX()).offset(6);
    });
    countdown->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(icon->bottom()).offset(12);
        make.centerX().equalTo(*card);
    });
    scroll->makeConstraints([&](ConstraintMaker& make) {
        // Pinned to the icon and not to the countdown: a hidden label still takes part in layout,
        // so hanging the text from it would keep its room occupied.
        textTop = make.top().equalTo(icon->bottom()).offset(kTextGap);
        make.left().equalTo(*card).offset(24);
        make.right().equalTo(*card).offset(-24);
        textHeight = make.height().equalTo(kTextHeight);
        make.bottom().equalTo(*card).offset(-24);
    });
    // The edges tied to the scroll area make the text's height the height to scroll; the equal
    // width makes the text wrap and leaves no sideways scrolling.
    content->makeConstraints([&](ConstraintMaker& make) {
        make.top().left().bottom().equalTo(*scroll);
        make.width().equalTo(*scroll);
    });
    close->addTarget(popup, &PowerIntruduceView::closeBtnClick, ui::ControlEvents::touchUpInside);

    // These names are matched as strings with the ones in bindOutlets(), so a rename has to be
    // made in both places.
    file.connect(popup, "container", std::shared_ptr<ui::View>(card));
    file.connect(popup, "powerIcon", std::shared_ptr<ui::View>(icon));
    file.connect(popup, "powerValueLabel", std::shared_ptr<ui::View>(value));
    file.connect(popup, "coutingLabel", std::shared_ptr<ui::View>(countdown));
    file.connect(popup, "contentLabel", std::shared_ptr<ui::View>(content));
    file.connect(popup, "scrollView", std::shared_ptr<ui::View>(scroll));
    file.connect(popup, "containerWidth", width);
    file.connect(popup, "scrollViewHeight", textHeight);
    file.connect(popup, "scrollViewTop", textTop);
    file.addTopLevelObject(popup);
}

std::shared_ptr<PowerIntruduceView> PowerIntruduceView::load() {
    return braintwistsfile::loadFirst<PowerIntruduceView>(kInterfaceFileName);
}

void PowerIntruduceView::bindOutlets(ui::OutletBinder& binder) {
    binder.outlet("container", container_);
    binder.outlet("powerIcon", powerIcon_);
    binder.outlet("powerValueLabel", powerValueLabel_);
    binder.outlet("coutingLabel", coutingLabel_);
    binder.outlet("contentLabel", contentLabel_);
    binder.outlet("scrollView", scrollView_);
    binder.outlet("containerWidth", containerWidth_);
    binder.outlet("scrollViewHeight", scrollViewHeight_);
    binder.outlet("scrollViewTop", scrollViewTop_);
}

void PowerIntruduceView::awakeFromNib() {
    View::awakeFromNib();
    styleCard();
    // The callback uses a plain this, so it must not run after the pop-up is gone; the token is
    // kept as a member for as long as the pop-up lives.
    powerObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        HitPointTool::kChangedNotification,
        [this](const foundation::Notification& notification) { powerHandleWithNoti(notification); });
    // A notification reports later changes, so the first values are read from the store. This also
    // writes the defaults when nothing is stored yet.
    showPowerValue(HitPointTool::powerValue());
    if (auto countdown = coutingLabel()) {
        countdown->setText(formatCountdown(HitPointTool::remainTime()));
    }
    styleText();
}

void PowerIntruduceView::styleCard() {
    auto card = container();
    if (!card) {
        return;
    }
    (void)containerWidth_.setConstant(kCardWidth * screenWidthScale());
    // Applies the scaled width in a layout pass now, so the card is already that wide when the
    // gradient and the corners are added.
    card->layoutIfNeeded();
    ViewExtension::addGradientBackground(*card, "3532A1", "2F2881", {0.5, 0}, {0.5, 1});
    ViewExtension::addRoundedCorners(*card, gfx::RectCorner::allCorners, kCardRadius);
}

void PowerIntruduceView::styleText() {
    auto content = contentLabel();
    if (!content) {
        return;
    }
    const double scale = screenWidthScale();
    // The font is set before the attributed text is built, because that takes its font and colour
    // from the label. At scale 1.5 the text is 18 points, with lines at least 31.5 high.
    content->setFont(WidgetStyle::appFont(kTextFont * scale));
    const std::string text = content->text();
    if (text.empty()) {
        return;
    }
    gfx::ParagraphStyle paragraph;
    paragraph.minimumLineHeight = kLineHeight * scale;
    content->setAttributedText(gfx::AttributedText(
        text, gfx::TextStyle{.font = content->font(), .color = content->textColor()}, paragraph));
}

std::string PowerIntruduceView::formatCountdown(std::int64_t seconds) {
    char text[32];
    // 10800 gives 03:00:00, 3661 gives 01:01:01, and 90000, which is 25 hours, wraps to 01:00:00.
    // The casts match %lld whatever type std::int64_t is on the platform.
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600 % 24),
                  static_cast<long long>(seconds % 3600 / 60), static_cast<long long>(seconds % 60));
    return text;
}

void PowerIntruduceView::showPowerValue(std::int64_t value) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (auto icon = powerIcon()) {
        // The name is built from the value, so a point total that can occur needs an image of its
        // own, such as power_2.
        icon->setImage(ui::imageNamed("power_" + std::to_string(value)));
    }
    if (auto label = powerValueLabel()) {
        label->setText(std::to_string(value));
    }
    // Full starts at 5; 4 still shows the countdown. Both states write both constants, so the
    // layout finds its way back when the points drop again. At scale 1.5 the text height is 378
    // when full and 351 otherwise.
    const bool full = value > HitPointTool::kFullAbove;
    if (auto countdown = coutingLabel()) {
        countdown->setHidden(full);
    }
    const double scale = screenWidthScale();
    (void)scrollViewTop_.setConstant(full ? 0 : kTextGap);
    (void)scrollViewHeight_.setConstant((full ? kFullTextHeight : kTextHeight) * scale);
}

void PowerIntruduceView::powerHandleWithNoti(const foundation::Notification& notification) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const auto& info = notification.userInfo;
    if (!info.is_object()) {
        return;
    }
    // A missing or non-integer entry counts as 0, so a sender that leaves out powerValue makes the
    // pop-up show 0 points. The end test comes first because the end iterator must not be
    // dereferenced.
    const auto number = [&](const char* key) -> std::int64_t {
        const auto entry = info.find(key);
        return entry != info.end() && entry->is_number_integer() ? entry->get<std::int64_t>() : 0;
    };
    // The numbers are shown as they come, without reading or writing the store. The countdown text
    // is set even while its label is hidden.
    showPowerValue(number("powerValue"));
    if (auto countdown = coutingLabel()) {
        countdown->setText(formatCountdown(number("remainTime")));
    }
}

void PowerIntruduceView::closeBtnClick(ui::Control&) {
    // Closing detaches the pop-up from its parent and leaves the stored points and countdown
    // untouched.
    removeFromSuperview();
}

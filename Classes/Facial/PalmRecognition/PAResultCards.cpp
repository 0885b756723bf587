/*
 * Builds the views of the palm report in code and moves them between placeholder and filled
 * states. A page hands a reading to the summary and analysis cards, which turn it into labels and
 * a slider width; until then they show placeholders. The love card also drives the expert
 * countdown, which reads its state from the shared CountDownHelper and reports the deadline
 * through a weak delegate. The failure panel and the retest alert work the same way outwards: a
 * button tap becomes a delegate call, and the receiver decides what happens next.
 */
#include "Classes/Facial/PalmRecognition/PAResultCards.h"

#include <algorithm>

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Facial/Camera/CountDownHelper.h"
#include "Extensions/ButtonExtension.h"
#include "Extensions/ColorExtension.h"
#include "Extensions/LabelExtension.h"
#include "core/AppSettings.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {

// Passed to the CountDownHelper calls below, so the expert view asks about the same countdown that
// the result page starts.
constexpr bool kHandKind = true;
constexpr double kCardInset = 15;

// A missing font must not leave a label without one, so the app font of the same size stands in.
gfx::Font bookFont(double size) {
    return gfx::Font::named("GothamRounded-Book", size).value_or(WidgetStyle::appFont(size));
}

// Passing 0 for lines lets the text wrap over as many lines as it needs; the default keeps titles
// and scores on one.
std::shared_ptr<ui::Label> makeLabel(double size, const gfx::Color& colour, int lines = 1) {
    auto label = ui::make<ui::Label>();
    label->setFont(bookFont(size));
    label->setTextColor(colour);
    label->setNumberOfLines(lines);
    return label;
}

// Clipping keeps the children inside the rounded corners.
void styleCard(ui::View& card) {
    card.setBackgroundColor(ColorExtension::initWithHexAlpha("FFFFFF", 0.08));
    card.layer().setCornerRadius(12);
    card.setClipsToBounds(true);
}

// The switch has no default, so a compiler can warn when a new kind is added without a key. Health
// leaves the switch and takes the final return, which also gives the function a value on every
// path.
const char* titleKey(PAAnalysisCardView::Kind kind) {
    switch (kind) {
        case PAAnalysisCardView::Kind::love:
            return "Palm_Report_Love";
        case PAAnalysisCardView::Kind::wisdom:
            return "Palm_Report_Wisdom";
        case PAAnalysisCardView::Kind::health:
            break;
    }
    return "Palm_Report_Health";
}

}  // namespace

// ---- summary

PASummaryView::PASummaryView()
    : imageView(ui::make<ui::ImageView>()),
      textLabel(makeLabel(12, ColorExtension::initWithHex("FFFFFF"), 0)) {
    styleCard(*this);
    imageView->setContentMode(gfx::ContentMode::scaleAspectFill);
    imageView->setClipsToBounds(true);
    imageView->layer().setCornerRadius(8);
    addSubview(imageView);
    addSubview(textLabel);
    // The photo alone sets the card's height: 15 + 160 + 15 = 190. The text is centred beside it,
    // starting 15 + 120 + 15 = 150 from the left edge, and does not stretch the card.
    imageView->makeConstraints([&](ConstraintMaker& make) {
        make.top().left().equalTo(*this).offset(kCardInset);
        make.bottom().equalTo(*this).offset(-kCardInset);
        make.width().equalTo(120.0);
        make.height().equalTo(160.0);
    });
    textLabel->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(imageView->right()).offset(kCardInset);
        make.right().equalTo(*this).offset(-kCardInset);
        make.centerY().equalTo(*this);
    });
}

void PASummaryView::setHandImage(const std::optional<gfx::Image>& image) {
    imageView->setImage(image);
}

void PASummaryView::showPlaceholder() {
    textLabel->setAttributedText({});
}

// Writes one row per line of the palm that was read, in the order love, wisdom, health. Points "a"
// and "b" under a name N give "N: a, b". A line missing from the reading gets no row, and an empty
// reading gives empty text.
gfx::AttributedText PASummaryView::summaryText(const PalmReadingParts& parts) {
    std::string text;
    std::vector<std::string> names;
    for (const auto& [info, key] :
         {std::pair{parts.love, "Palm_Report_Love"}, std::pair{parts.wisdom, "Palm_Report_Wisdom"},
          std::pair{parts.health, "Palm_Report_Health"}}) {
        if (!info) {
            continue;
        }
        const auto points = info->linePoints(0);
        std::string words;
        for (const auto& point : points) {
            words += (words.empty() ? "" : ", ") + point;
        }
        const auto name = localizedString(key);
        names.push_back(name);
        text += (text.empty() ? "" : "\n") + name + ": " + words;
    }
    gfx::ParagraphStyle paragraph;
    paragraph.minimumLineHeight = 18;
    gfx::AttributedText attributed(
        text, gfx::TextStyle{.font = bookFont(12), .color = ColorExtension::initWithHex("FFFFFF")},
        paragraph);
    // Colours are added after the whole text is built, because the styles are applied by finding
    // each name with its colon in the finished string.
    for (const auto& name : names) {
        attributed.addStyleToFirst(name + ":",
                                   gfx::TextStyle{.color = ColorExtension::initWithHex("41E7DA")});
    }
    return attributed;
}

void PASummaryView::fill(const PalmReadingParts& parts) {
    textLabel->setAttributedText(summaryText(parts));
}

// ---- expert

PAExpertView::PAExpertView() : countdownLabel(makeLabel(14, ColorExtension::initWithHex("41E7DA"))) {
    addSubview(countdownLabel);
    countdownLabel->setTextAlignment(gfx::TextAlignment::center);
    countdownLabel->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*this); });
    // Hidden until refresh() finds a running countdown, so cards that never call refresh() show
    // nothing here.
    setHidden(true);
}

// Brings the view in line with the shared countdown. Call it again after the countdown starts,
// since nothing here watches for that start. With no countdown it hides and drops the timer.
void PAExpertView::refresh() {
    auto& helper = CountDownHelper::shared();
    if (!helper.isCountingDown(kHandKind)) {
        setHidden(true);
        timer_.reset();
        return;
    }
    setHidden(false);
    countdownLabel->setText(helper.handCountDown.remainingTime(kHandKind));
    // Repeated refreshes share one timer; without this check each call would replace the running
    // one and restart its second.
    if (!timer_) {
        timer_ = foundation::Timer::scheduled(1, foundation::Repeats::Yes, [this] { tick(); });
    }
}

// The state is asked from the helper on each tick rather than counted down here, so a late tick
// cannot make the text drift. The delegate is told only after the helper says the countdown is
// over, which lets it read the same answer.
void PAExpertView::tick() {
    auto& helper = CountDownHelper::shared();
    if (helper.isCountingDown(kHandKind)) {
        countdownLabel->setText(helper.handCountDown.remainingTime(kHandKind));
        return;
    }
    // The deadline: the report is due. The timer goes on the next turn, not inside its own call.
    setHidden(true);
    if (timer_) {
        timer_->invalidate();
    }
    if (auto receiver = delegate.lock()) {
        receiver->expertReportDidFinish();
    }
}

// ---- analysis

PAAnalysisCardView::PAAnalysisCardView(Kind kind)
    : kind(kind),
      titleLabel(makeLabel(16, ColorExtension::initWithHex("41E7DA"))),
      scoreLabel(makeLabel(14, ColorExtension::initWithHex("FFFFFF"))),
      contentLabel(makeLabel(12, ColorExtension::initWithHex("FFFFFF"), 0)),
      sliderTrack(ui::make<ui::View>()),
      sliderFill(ui::make<ui::View>()),
      expertView(ui::make<PAExpertView>()) {
    styleCard(*this);
    LabelExtension::setLocalizableKey(*titleLabel, titleKey(kind));
    sliderTrack->setBackgroundColor(ColorExtension::initWithHexAlpha("FFFFFF", 0.2));
    sliderTrack->layer().setCornerRadius(3);
    sliderFill->setBackgroundColor(ColorExtension::initWithHex("41E7DA"));
    sliderFill->layer().setCornerRadius(3);
    for (const auto& child : std::initializer_list<std::shared_ptr<ui::View>>{
             titleLabel, scoreLabel, sliderTrack, contentLabel, expertView}) {
        addSubview(child);
    }
    sliderTrack->addSubview(sliderFill);
    // Only wisdom shows the slider, but the track stays in the layout of the other kinds because
    // the text below is pinned to it. The text therefore starts 10 + 6 + 10 = 26 below the title
    // in all three.
    sliderTrack->setHidden(kind != Kind::wisdom);
    titleLabel->makeConstraints(
        [&](ConstraintMaker& make) { make.top().left().equalTo(*this).offset(kCardInset); });
    scoreLabel->makeConstraints([&](ConstraintMaker& make) {
        make.centerY().equalTo(*titleLabel);
        make.right().equalTo(*this).offset(-kCardInset);
    });
    sliderTrack->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(titleLabel->bottom()).offset(10);
        make.left().equalTo(*this).offset(kCardInset);
        make.right().equalTo(*this).offset(-kCardInset);
        make.height().equalTo(6.0);
    });
    contentLabel->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(sliderTrack->bottom()).offset(10);
        make.left().equalTo(*this).offset(kCardInset);
        make.right().equalTo(*this).offset(-kCardInset);
    });
    // This closes the vertical chain from title to card bottom, which gives the card its height.
    // The 8 + 24 + 15 = 47 points under the text are kept even while the expert view is hidden.
    expertView->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(contentLabel->bottom()).offset(8);
        make.left().right().equalTo(*contentLabel);
        make.height().equalTo(24.0);
        make.bottom().equalTo(*this).offset(-kCardInset);
    });
    showPlaceholder();
}

// Also undoes an earlier fill, so a card can go back to waiting when a new reading begins.
void PAAnalysisCardView::showPlaceholder() {
    placeholder_ = true;
    sliderValue_ = 0;
    scoreLabel->setText("--");
    LabelExtension::setLocalizableKey(*contentLabel, "Palm_Report_Placeholder");
    sliderFill->setFrame({0, 0, 0, 6});
    // Love is the one card that shows the countdown, so only its expert view is refreshed and can
    // start a timer.
    if (kind == Kind::love) {
        expertView->refresh();
    }
}

void PAAnalysisCardView::fill(const PalmInfoModel& info) {
    placeholder_ = false;
    if (kind == Kind::wisdom) {
        // Clamped first, so that neither the IQ text nor the fill can leave its range. Adding 0.5
        // before the cast rounds to the nearest whole number: 0.75 * 150 = 112.5 becomes "IQ 113".
        sliderValue_ = std::clamp(info.lineValue(), 0.0, 1.0);
        scoreLabel->setText("IQ " + std::to_string(static_cast<int>(sliderValue_ * kIQMaximum + 0.5)));
    } else {
        scoreLabel->setText(std::to_string(static_cast<int>(info.score + 0.5F)));
    }
    contentLabel->setAttributedText(info.attributedContent());
    // The track's width is worked out from the screen, as the card may not be laid out yet. Four
    // insets are taken off: the page's gap and the card's own inset on both sides. On a 375 wide
    // screen that is 315, and a value of 0.75 fills 236.25. If the page's gap changes, this must
    // follow.
    const double width = std::max(0.0, ui::Screen::size().width - 4 * kCardInset);
    sliderFill->setFrame({0, 0, width * sliderValue_, 6});
    expertView->setHidden(true);
}

// ---- failure

PAFailedView::PAFailedView()
    : imageView(ui::make<ui::ImageView>()),
      tipLabel(makeLabel(14, ColorExtension::initWithHex("FFFFFF"), 0)),
      retryButton(ui::make<ui::Button>()) {
    styleCard(*this);
    imageView->setContentMode(gfx::ContentMode::scaleAspectFill);
    imageView->setClipsToBounds(true);
    tipLabel->setTextAlignment(gfx::TextAlignment::center);
    LabelExtension::setLocalizableKey(*tipLabel, "Palm_Report_Failed");
    ButtonExtension::setLocalizableKey(*retryButton, "Palm_Report_Retry");
    retryButton->setBackgroundColor(ColorExtension::initWithHex("41E7DA"));
    retryButton->layer().setCornerRadius(22);
    retryButton->addAction([this](ui::Control&) { clickRetry(); }, ui::ControlEvents::touchUpInside);
    for (const auto& child :
         std::initializer_list<std::shared_ptr<ui::View>>{imageView, tipLabel, retryButton}) {
        addSubview(child);
    }
    // The chain from photo to button sets the panel's height: 20 + 200 + 16 + 16 + 44 + 20 = 316
    // plus the height of the tip.
    imageView->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*this).offset(20);
        make.centerX().equalTo(*this);
        make.size().equalTo(gfx::Size{150, 200});
    });
    tipLabel->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(imageView->bottom()).offset(16);
        make.left().equalTo(*this).offset(20);
        make.right().equalTo(*this).offset(-20);
    });
    retryButton->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(tipLabel->bottom()).offset(16);
        make.centerX().equalTo(*this);
        make.size().equalTo(gfx::Size{200, 44});
        make.bottom().equalTo(*this).offset(-20);
    });
}

// Changes nothing in the panel itself; the receiver swaps the panels and starts the new reading.
// Without a living receiver the tap does nothing.
void PAFailedView::clickRetry() {
    if (auto receiver = delegate.lock()) {
        receiver->failedViewDidTapRetry();
    }
}

// ---- retest confirmation

ResetDataAlertView::ResetDataAlertView()
    : messageLabel(makeLabel(16, gfx::colors::black, 0)),
      cancelButton(ui::make<ui::Button>()),
      sureButton(ui::make<ui::Button>()) {
    setBackgroundColor(ColorExtension::initWithHexAlpha("000000", 0.5));
    auto panel = ui::make<ui::View>();
    panel->setBackgroundColor(gfx::colors::white);
    panel->layer().setCornerRadius(14);
    addSubview(panel);
    panel->makeConstraints([&](ConstraintMaker& make) {
        make.center().equalTo(*this);
        make.width().equalTo(300.0);
    });
    messageLabel->setTextAlignment(gfx::TextAlignment::center);
    LabelExtension::setLocalizableKey(*messageLabel, "Palm_Reset_Tips");
    ButtonExtension::setLocalizableKey(*cancelButton, "Palm_Reset_Cancel");
    ButtonExtension::setLocalizableKey(*sureButton, "Palm_Reset_Sure");
    cancelButton->setTitleColor(ColorExtension::initWithHex("999999"));
    sureButton->setTitleColor(ColorExtension::initWithHex("2F2881"));
    cancelButton->addAction([this](ui::Control&) { clickCancel(); }, ui::ControlEvents::touchUpInside);
    sureButton->addAction([this](ui::Control&) { clickSure(); }, ui::ControlEvents::touchUpInside);
    for (const auto& child :
         std::initializer_list<std::shared_ptr<ui::View>>{messageLabel, cancelButton, sureButton}) {
        panel->addSubview(child);
    }
    messageLabel->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*panel).offset(24);
        make.left().equalTo(*panel).offset(20);
        make.right().equalTo(*panel).offset(-20);
    });
    // Two buttons of 150 fill the 300 wide panel. This one also ties the panel's bottom to the
    // message, so the panel grows with the text; the other button copies its top, bottom and
    // width.
    cancelButton->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(messageLabel->bottom()).offset(20);
        make.left().equalTo(*panel);
        make.width().equalTo(150.0);
        make.height().equalTo(48.0);
        make.bottom().equalTo(*panel);
    });
    sureButton->makeConstraints([&](ConstraintMaker& make) {
        make.top().bottom().width().equalTo(*cancelButton);
        make.right().equalTo(*panel);
    });
}

// Despite the name, no interface file is read: the constructor builds everything.
std::shared_ptr<ResetDataAlertView> ResetDataAlertView::loadFromNib() {
    return ui::make<ResetDataAlertView>();
}

// The alert does not close itself on either button; it only passes the choice on, so taking it off
// the screen is up to the receiver.
void ResetDataAlertView::clickCancel() {
    if (auto receiver = delegate.lock()) {
        receiver->onResetCancel();
    }
}

void ResetDataAlertView::clickSure() {
    if (auto receiver = delegate.lock()) {
        receiver->onResetSure();
    }
}

/*
 * Fills two stacked labels from localisation keys and lets their heights decide the height of the
 * row. setTitle also triggers the one-time layout, so the cell shows nothing until it has been
 * called; a detail set earlier waits in its label and appears then. The stored strings are the
 * keys, not the translated texts.
 */
#include "Classes/Setting/UI/Widgets/FAQCell.h"

#include "Classes/Setting/UI/Widgets/SettingFonts.h"
#include "Extensions/LabelExtension.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Make.h"

namespace {

using ui::layout::ConstraintMaker;

constexpr double kLineSpacing = 5;
constexpr double kFontSize = 12;
constexpr double kLeft = 30;
constexpr double kRight = -45;
constexpr double kDetailTop = 18;
constexpr double kDetailBottom = -24;

std::shared_ptr<ui::Label> multiLineLabel() {
    auto label = ui::make<ui::Label>();
    // Zero lines means no limit, so the text wraps as far as it needs.
    label->setNumberOfLines(0);
    label->setTextColor(gfx::colors::white);
    return label;
}

}  // namespace

FAQCell::FAQCell(std::string reuseIdentifier) : ui::TableViewCell(std::move(reuseIdentifier)) {}

const std::shared_ptr<ui::Label>& FAQCell::titleLab() {
    if (!titleLab_) {
        titleLab_ = multiLineLabel();
    }
    return titleLab_;
}

const std::shared_ptr<ui::Label>& FAQCell::detailLab() {
    if (!detailLab_) {
        detailLab_ = multiLineLabel();
    }
    return detailLab_;
}

void FAQCell::setTitle(std::string_view key) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    title_ = std::string(key);
    // The getter makes the label on first use, which is what lets the next call use titleLab_
    // directly.
    LabelExtension::setLocalizableKey(*titleLab(), key);
    LabelExtension::setLineSpacingColor(
        *titleLab_, kLineSpacing, settingfonts::named("GothamRounded-Medium", kFontSize), gfx::colors::white);
    layoutOnce();
}

void FAQCell::setDetail(std::string_view key) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    detail_ = std::string(key);
    LabelExtension::setLocalizableKey(*detailLab(), key);
    LabelExtension::setLineSpacingColor(
        *detailLab_, kLineSpacing, settingfonts::named("GothamRounded-Book", kFontSize), gfx::colors::white);
}

void FAQCell::layoutOnce() {
    // A reused cell stops here; running on would add the same constraints a second time.
    if (laidOut_) {
        return;
    }
    laidOut_ = true;
    setBackgroundColor(gfx::colors::clear);
    auto& content = contentView();
    content->setBackgroundColor(gfx::colors::clear);
    content->addSubview(titleLab());
    content->addSubview(detailLab());
    titleLab_->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(*content).offset(kLeft);
        make.right().equalTo(*content).offset(kRight);
        make.top().equalTo(*content);
    });
    // The chain from the content's top through both labels to its bottom is what gives the row its
    // height: title + 18 + detail + 24, so texts of 15 and 60 points make 117. Dropping the bottom
    // constraint would leave the height undetermined.
    detailLab_->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(titleLab_->bottom()).offset(kDetailTop);
        make.left().equalTo(*content).offset(kLeft);
        make.right().equalTo(*content).offset(kRight);
        make.bottom().equalTo(*content).offset(kDetailBottom);
    });
}

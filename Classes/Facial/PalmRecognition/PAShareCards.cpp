/*
 * Builds the share image from the reading's parts. The constructor stacks title, photo and reading
 * text from top to bottom, with the share tail last if it loads, and readingText() decides how
 * much of the reading goes in. The text has no fixed height, so renderImage() must first lay the
 * card out, then fit the frame to its content, and only then draw.
 */
#include "Classes/Facial/PalmRecognition/PAShareCards.h"

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Facial/PalmRecognition/PAResultCards.h"
#include "Extensions/ColorExtension.h"
#include "Extensions/LabelExtension.h"
#include "core/AppSettings.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {

gfx::AttributedText readingText(const PalmInfoList& infos, bool pending) {
    const auto parts = splitReading(infos);
    auto text = PASummaryView::summaryText(parts);
    // A pending report ends here with the summary and the note, which keeps the text of the three
    // lines out of the shared image.
    if (pending) {
        gfx::AttributedText note(
            "\n\n" + localizedString("Palm_Report_Pending"),
            gfx::TextStyle{.font = WidgetStyle::appFont(12), .color = ColorExtension::initWithHex("41E7DA")});
        text.append(note);
        return text;
    }
    // The order of this list is the order on the card. A line without an entry in the reading is
    // skipped along with its blank line.
    for (const auto* info : {parts.love, parts.wisdom, parts.health}) {
        if (info) {
            text.append(gfx::AttributedText("\n\n"));
            text.append(info->attributedContent());
        }
    }
    return text;
}

}  // namespace

PAShareCard::PAShareCard(const gfx::Image& handImage, const PalmInfoList& infos, bool pending)
    : View(gfx::Rect{0, 0, kWidth, 800}),
      titleLabel(ui::make<ui::Label>()),
      imageView(ui::make<ui::ImageView>(handImage)),
      readingLabel(ui::make<ui::Label>()),
      tail(ShareTail::loadFromNib()) {
    setBackgroundColor(ColorExtension::initWithHex("2F2881"));
    titleLabel->setFont(WidgetStyle::appFont(20));
    titleLabel->setTextColor(gfx::colors::white);
    titleLabel->setTextAlignment(gfx::TextAlignment::center);
    LabelExtension::setLocalizableKey(*titleLabel, "Palm_Report_Title");
    imageView->setContentMode(gfx::ContentMode::scaleAspectFill);
    imageView->setClipsToBounds(true);
    imageView->layer().setCornerRadius(10);
    readingLabel->setNumberOfLines(0);
    readingLabel->setAttributedText(readingText(infos, pending));
    for (const auto& child :
         std::initializer_list<std::shared_ptr<ui::View>>{titleLabel, imageView, readingLabel}) {
        addSubview(child);
    }
    titleLabel->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*this).offset(24);
        make.centerX().equalTo(*this);
    });
    imageView->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(titleLabel->bottom()).offset(16);
        make.centerX().equalTo(*this);
        make.size().equalTo(gfx::Size{180, 240});
    });
    // The two side insets leave 375 - 20 - 20 = 335 points for the text to wrap in; its height
    // follows from that width.
    readingLabel->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(imageView->bottom()).offset(16);
        make.left().equalTo(*this).offset(20);
        make.right().equalTo(*this).offset(-20);
    });
    if (tail) {
        addSubview(tail);
        tail->makeConstraints([&](ConstraintMaker& make) {
            make.top().equalTo(readingLabel->bottom()).offset(16);
            make.left().right().equalTo(*this);
            make.height().equalTo(60.0);
        });
    }
}

std::optional<gfx::Image> PAShareCard::renderImage() {
    // The first pass gives the children their frames, since the height of 800 set in the
    // constructor is only a start. If the last child then ends at 690, the card becomes 700 high,
    // and the second pass settles the layout at that size.
    layoutIfNeeded();
    const auto& last =
        tail ? std::static_pointer_cast<ui::View>(tail) : std::static_pointer_cast<ui::View>(readingLabel);
    setFrame({0, 0, kWidth, last->frame().maxY() + 10});
    layoutIfNeeded();
    return renderToImage(ui::Screen::scale());
}

/*
 * Wraps a single label that setUp() styles once and layoutSubviews() keeps at the cell's bounds.
 * setTitle() keeps the raw text and hands the label an attributed copy of it.
 */
#include "Classes/Common/UI/Widget/TextCell.h"

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Make.h"

TextCell::TextCell() {
    setUp();
}

TextCell::TextCell(const gfx::Rect& frame) : View(frame) {
    setUp();
}

void TextCell::setUp() {
    setBackgroundColor(gfx::colors::clear);
    titleLabel_ = ui::make<ui::Label>(bounds());
    titleLabel_->setNumberOfLines(2);
    titleLabel_->setFont(WidgetStyle::appFont(kFontSize));
    titleLabel_->setTextColor(gfx::colors::white.withAlpha(kTextAlpha));
    addSubview(titleLabel_);
}

void TextCell::setTitle(std::optional<std::string> title) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    title_ = std::move(title);
    if (!title_) {
        titleLabel_->setAttributedText(std::nullopt);
        return;
    }
    // The style is read back from the label, so the attributed text keeps the font and colour
    // chosen in setUp(); only the line height and the tail truncation are added here.
    gfx::TextStyle style;
    style.font = titleLabel_->font();
    style.color = titleLabel_->textColor();
    gfx::ParagraphStyle paragraph;
    paragraph.minimumLineHeight = WidgetStyle::wideDesignScaled(kDesignLineHeight);
    paragraph.lineBreakMode = gfx::LineBreakMode::truncateTail;
    titleLabel_->setAttributedText(gfx::AttributedText(*title_, style, paragraph));
}

void TextCell::layoutSubviews() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    titleLabel_->setFrame(bounds());
}

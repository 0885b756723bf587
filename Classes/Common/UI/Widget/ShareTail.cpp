/*
 * Builds the share strip from code and fills in its tip, with the app's name picked out in the
 * text. buildFile lays out the icon and an empty label; on awaking, setup rounds the icon, has
 * tipText put the name into the localized format, and passes the result to makeShareTailText for
 * styling. The same name goes to both steps, so the styled part matches what was inserted.
 */
#include "Classes/Common/UI/Widget/ShareTail.h"

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Common/UI/Widget/internal/WidgetInterfaceFile.h"
#include "core/AppSettings.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Screen.h"

namespace {

using ui::layout::ConstraintMaker;

constexpr double kHeight = 72;
constexpr double kIconSide = 44;
constexpr double kSideInset = 20;
constexpr double kIconToText = 12;

// A font that can't be found by name falls back to the system font of the same size, so the text
// is still styled.
gfx::Font fontNamed(const char* name, double size) {
    if (auto font = gfx::Font::named(name, size)) {
        return *font;
    }
    return gfx::Font::system(size);
}

// The strip: the icon at the left, centred, and the tip beside it over the rest of the width.
void buildFile(ui::InterfaceFileBuilder& file) {
    auto tail = file.make<ShareTail>();
    tail->setFrame({0, 0, ui::Screen::size().width, kHeight});
    tail->setBackgroundColor(gfx::colors::clear);

    auto icon = file.make<ui::ImageView>();
    icon->setImage(ui::imageNamed(ShareTail::kIconImageName));
    icon->setContentMode(ui::ContentMode::scaleAspectFit);
    tail->addSubview(icon);
    icon->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(*tail).offset(kSideInset);
        make.centerY().equalTo(*tail);
        make.size().equalTo(gfx::Size{kIconSide, kIconSide});
    });

    auto title = file.make<ui::Label>();
    title->setNumberOfLines(2);
    tail->addSubview(title);
    title->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(icon->right()).offset(kIconToText);
        // The offset is negative because the right edge must lie inside the strip; together with
        // the left edge this fixes the width in which the two lines wrap.
        make.right().equalTo(*tail).offset(-kSideInset);
        make.centerY().equalTo(*tail);
    });

    file.connect(tail, "icon", std::shared_ptr<ui::View>(icon));
    file.connect(tail, "titleLabel", std::shared_ptr<ui::View>(title));
    file.addTopLevelObject(tail);
}

}  // namespace

void ShareTail::registerInterfaceFile() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::InterfaceFileRegistry::shared().add(kInterfaceFileName, buildFile);
}

std::shared_ptr<ShareTail> ShareTail::loadFromNib() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return widgetfile::loadFirst<ShareTail>(kInterfaceFileName, registerInterfaceFile);
}

// Handles just two sequences, so the format is never given to a printf-style call. "Try %@, 100%%"
// with the name "Zen" gives "Try Zen, 100%". Only the first %@ is filled; later ones, other
// sequences and a lone % at the end are copied as they stand. The inserted name is not scanned, so
// a % within it is kept.
std::string ShareTail::tipText(std::string_view format, std::string_view name) {
    std::string text;
    bool filled = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == '%') {
                text.push_back('%');
                ++i;
                continue;
            }
            if (format[i + 1] == '@' && !filled) {
                text.append(name);
                filled = true;
                ++i;
                continue;
            }
        }
        text.push_back(format[i]);
    }
    return text;
}

gfx::AttributedText ShareTail::makeShareTailText(const std::string& text, std::string_view name) {
    gfx::ParagraphStyle paragraph;
    // Scales the line height with the screen's width against a 414-point design: a 375-point
    // screen gets about 0.91 of it, a 414-point one all of it.
    paragraph.minimumLineHeight = kDesignLineHeight * (ui::Screen::size().width / 414.0);
    gfx::TextStyle plain;
    plain.font = fontNamed("GothamRounded-Book", kFontSize);
    gfx::AttributedText attributed(text, {}, paragraph);
    attributed.addStyle(plain);
    // The plain style covers the whole text first and the highlight goes over the name afterwards;
    // an empty name leaves the text plain.
    if (!name.empty()) {
        gfx::TextStyle highlight;
        highlight.color = WidgetStyle::hexColor("FFD535", 0.5);
        highlight.font = fontNamed("GothamRounded-Bold", kFontSize);
        attributed.addStyleToFirst(name, highlight);
    }
    return attributed;
}

void ShareTail::awakeFromNib() {
    ui::View::awakeFromNib();
    setup();
}

// Reads the outlets, so it has to run after they are bound. The icon and the label are handled
// apart: a missing icon doesn't stop the text from being set.
void ShareTail::setup() {
    if (const auto image = icon()) {
        image->layer().setCornerRadius(kIconCornerRadius);
        image->setClipsToBounds(true);
    }
    const auto label = titleLabel();
    if (!label) {
        return;
    }
    const std::string name = localizedString("First_Alert_BundleName");
    const std::string text = tipText(localizedString("Question_Test_Result_Share_Tips"), name);
    label->setTextColor(gfx::colors::white.withAlpha(0.5));
    label->setAttributedText(makeShareTailText(text, name));
}

// These names must match those connected in buildFile, or setup finds nothing to fill in.
void ShareTail::bindOutlets(ui::OutletBinder& binder) {
    binder.outlet("icon", icon_);
    binder.outlet("titleLabel", titleLabel_);
}

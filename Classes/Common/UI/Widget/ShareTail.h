#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/graphics/AttributedText.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The footer strip of the app's share images: the app icon and a tip that names the app, the name
// picked out in yellow. The palm, ageing, baby and quiz share cards and the article screenshot each
// load one (loadFromNib()) and place it in their layout; everything it shows is filled in when it
// is loaded.
//
// The tip is the localised "Question_Test_Result_Share_Tips" with the app's name put in its one
// placeholder by plain substitution: a translation is never used as a printf format. Outlets are
// weak (the file's tree owns the views). Main thread only.
class ShareTail : public ui::View, public ui::OutletHost {
public:
    static constexpr const char* kInterfaceFileName = "ShareTail";
    static constexpr const char* kIconImageName = "share_tail_icon";
    static constexpr double kIconCornerRadius = 10;
    static constexpr double kFontSize = 12;
    static constexpr double kDesignLineHeight = 21;

    ShareTail() = default;
    explicit ShareTail(ui::FromInterfaceFile) {}

    static void registerInterfaceFile();
    [[nodiscard]] static std::shared_ptr<ShareTail> loadFromNib();

    // The tip with `name` in its first "%@" ("%%" shows as "%").
    [[nodiscard]] static std::string tipText(std::string_view format, std::string_view name);
    // The label's text: the line height and the plain font over all of it, and the first literal
    // occurrence of `name` in the highlight colour and the bold font.
    [[nodiscard]] static gfx::AttributedText makeShareTailText(const std::string& text,
                                                               std::string_view name);

    [[nodiscard]] std::shared_ptr<ui::ImageView> icon() const { return icon_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> titleLabel() const { return titleLabel_.lock(); }

    void awakeFromNib() override;
    void bindOutlets(ui::OutletBinder& binder) override;

private:
    void setup();

    std::weak_ptr<ui::ImageView> icon_;
    std::weak_ptr<ui::Label> titleLabel_;
};

#pragma once

#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The more-like-dad-or-mum bar under a similarity result: a verdict line, the bar image whose
// split matches the bucket, the father's icon and label on the left, the mother's on the right,
// and the two shares written inside the bar's ends. It only builds and lays out its parts; the
// result card sets the verdict key, the bar image and the two shares through them.
//
// A new view shows the even split ("babySimilar_tips_half", "fiftySimilar", "-" and "-"). The bar
// keeps 214 × 30 on every screen while the icons and labels scale with its width, so on screens
// wider than 375 points the icons reach past the view's sides; nothing clips them. Made in code or
// by an interface file, with the same parts either way. Main thread.
class BabySimilarRatioView : public ui::View {
public:
    static constexpr double kBarWidth = 214;
    static constexpr double kBarHeight = 30;
    static constexpr double kFontSize = 12;

    explicit BabySimilarRatioView(const gfx::Rect& frame = {});
    explicit BabySimilarRatioView(ui::FromInterfaceFile);

    [[nodiscard]] const std::shared_ptr<ui::Label>& morelikeTipLab() const { return morelikeTipLab_; }
    [[nodiscard]] const std::shared_ptr<ui::ImageView>& similarRatioImg() const { return similarRatioImg_; }
    [[nodiscard]] const std::shared_ptr<ui::ImageView>& dadImg() const { return dadImg_; }
    [[nodiscard]] const std::shared_ptr<ui::ImageView>& momImg() const { return momImg_; }
    [[nodiscard]] const std::shared_ptr<ui::Label>& rightPrecentLb() const { return rightPrecentLb_; }
    [[nodiscard]] const std::shared_ptr<ui::Label>& leftPrecentLb() const { return leftPrecentLb_; }
    [[nodiscard]] const std::shared_ptr<ui::Label>& dadLb() const { return dadLb_; }
    [[nodiscard]] const std::shared_ptr<ui::Label>& momLb() const { return momLb_; }

private:
    void setupSubviews();

    std::shared_ptr<ui::Label> morelikeTipLab_;
    std::shared_ptr<ui::ImageView> similarRatioImg_;
    std::shared_ptr<ui::ImageView> dadImg_;
    std::shared_ptr<ui::ImageView> momImg_;
    std::shared_ptr<ui::Label> rightPrecentLb_;
    std::shared_ptr<ui::Label> leftPrecentLb_;
    std::shared_ptr<ui::Label> dadLb_;
    std::shared_ptr<ui::Label> momLb_;
};

#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Classes/Facial/BabyPrediction/Logic/BPResultCacheHelper.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The analysis panel's display states: locked (text under a blurred cover), shown, failed, and
// a request running.
enum class AysResultStates {
    aysResultStatesNomal,
    aysResultStatesVip,
    aysResultStatesFail,
    aysResultStatesInit
};

// The baby's analysis under the result card: a title, the character text and a tip. While the
// result is locked the text and tip lie under a blurred picture of themselves, made once per run of
// the app (kept as the result cache's `bluryImageOnce`) from a photograph drawn at scale 1 without
// the title, one main-queue turn after the text was shown; a failed result shows the failure view
// instead, a running request "..." over everything. Loaded from the interface file
// "BabyAysResultView" (its first object). Main thread.
class BabyAysResultView : public ui::View, public ui::OutletHost {
public:
    static constexpr const char* kInterfaceFileName = "BabyAysResultView";
    static constexpr double kBlurLevel = 0.1;

    explicit BabyAysResultView(const gfx::Rect& frame = {});
    explicit BabyAysResultView(ui::FromInterfaceFile);

    static void registerInterfaceFile();
    [[nodiscard]] static std::shared_ptr<BabyAysResultView> loadFromNib();

    [[nodiscard]] std::shared_ptr<ui::Label> resultTitleLabel() const { return resultTitleLabel_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> resultStrLabel() const { return resultStrLabel_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> tipLabel() const { return tipLabel_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> allowStateFailView1() const {
        return allowStateFailView1_.lock();
    }

    BPResultCacheHelper& cacheHelper;
    const std::shared_ptr<ui::ImageView>& blurryImageView();
    AysResultStates allowStates = AysResultStates::aysResultStatesNomal;
    const std::shared_ptr<ui::Label>& requestingLb();

    void setResultText(const std::string& text);
    void updateForState();
    // Only in the locked state: shows the cover, or shows the text for one turn and then covers it.
    void refreshBlur();
    void setFailed(bool failed);
    void showBlurred();
    void buildBlurredSnapshot();
    // The panel drawn at scale 1 without its title; none for an empty panel.
    [[nodiscard]] std::optional<gfx::Image> snapshotImage();

    void awakeFromNib() override;
    void bindOutlets(ui::OutletBinder& binder) override;
    void layoutSubviews() override;

private:
    std::weak_ptr<ui::Label> resultTitleLabel_;
    std::weak_ptr<ui::Label> resultStrLabel_;
    std::weak_ptr<ui::Label> tipLabel_;
    std::weak_ptr<ui::View> allowStateFailView1_;
    std::shared_ptr<ui::ImageView> blurryImageView_;
    std::shared_ptr<ui::Label> requestingLb_;
    // The snapshot waiting for its turn; owned here, so a panel gone first cancels it.
    foundation::TaskHandle snapshot_;
};

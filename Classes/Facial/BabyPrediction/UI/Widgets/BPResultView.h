#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/Common/Helper/BPResultHelper.h"
#include "Classes/Facial/BabyPrediction/Logic/AIBabyDataSourceHelper.h"
#include "Classes/Facial/BabyPrediction/Logic/BabyGenderType.h"
#include "Classes/Facial/BabyPrediction/UI/Widgets/AIBaby/BabySimilarityView.h"
#include "Classes/Facial/BabyPrediction/UI/Widgets/AIBaby/BabyTemplateCollectionView.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The card's display states: locked (picture veiled), shown, failed (veil and retry panel), and
// a prediction running (veil, placeholder values).
enum class BPResultViewStates { normal, vip, fail, initialize };

// The receiver of the card's retry tap.
class BPResultViewDelegate {
public:
    virtual ~BPResultViewDelegate() = default;
    virtual void didClickRefresh() = 0;
};

// The result card at the top of the baby result screen: the parents' and the baby's round pictures,
// the baby's gender, height and weight, the likeness panel, the strip of templates, the veil over a
// locked picture and the retry panel of a failed one. The owner feeds it and moves it between the
// states; the card makes no requests. It is an outlet of the screen's interface file and, once
// awake, loads its own contents from the file "BPResultView" with itself as the owner. Main thread.
class BPResultView : public ui::View, public ui::OutletHost {
public:
    static constexpr const char* kInterfaceFileName = "BPResultView";
    // The width the strip takes per template.
    static constexpr double kTemplateWidth = 83;

    explicit BPResultView(const gfx::Rect& frame = {});
    explicit BPResultView(ui::FromInterfaceFile);

    static void registerInterfaceFile();

    [[nodiscard]] std::shared_ptr<ui::ImageView> fatherIcon() const { return fatherIcon_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> motherIcon() const { return motherIcon_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> babyIcon() const { return babyIcon_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> bgView() const { return bgView_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> effectView() const { return effectView_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> baby_placeh() const { return baby_placeh_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> failedV() const { return failedV_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> genderLabel() const { return genderLabel_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> heightLabel() const { return heightLabel_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> weightLabel() const { return weightLabel_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> genderText() const { return genderText_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> heightText() const { return heightText_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> weightText() const { return weightText_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> similarityResultView() const {
        return similarityResultView_.lock();
    }
    [[nodiscard]] std::shared_ptr<ui::View> templateListView() const { return templateListView_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> bgViewBigBorder() const { return bgViewBigBorder_.lock(); }

    int selectedIndex = 0;
    std::optional<std::vector<std::shared_ptr<AIBabyDataSourceModel>>> templateListDatas;
    std::weak_ptr<BPResultViewDelegate> delegate;
    std::optional<babyGenderType> currentGender;
    std::function<void(const std::optional<nlohmann::json>& extraParam, int index)> requestBlock;
    BPResultViewStates states = BPResultViewStates::normal;

    const std::shared_ptr<ui::View>& whiteBgView();
    const std::shared_ptr<BabySimilarityView>& similarityView();
    const std::shared_ptr<BabyTemplateCollectionView>& templateListCollectionV();
    const std::shared_ptr<ui::View>& customFailView();
    const std::shared_ptr<ui::Label>& failedL();
    const std::shared_ptr<ui::ImageView>& failRetryImageV();

    void setupTemplateList();
    void updateForState();
    void updateSimilarity();
    void updateInfo(const BabyBuiltInInfoModel& info);
    void selectTemplate(int index);
    void clickRefresh();

    void awakeFromNib() override;
    void bindOutlets(ui::OutletBinder& binder) override;
    void layoutSubviews() override;

private:
    void updateGender();

    std::weak_ptr<ui::ImageView> fatherIcon_;
    std::weak_ptr<ui::ImageView> motherIcon_;
    std::weak_ptr<ui::ImageView> babyIcon_;
    std::weak_ptr<ui::View> bgView_;
    std::weak_ptr<ui::View> effectView_;
    std::weak_ptr<ui::View> baby_placeh_;
    std::weak_ptr<ui::View> failedV_;
    std::weak_ptr<ui::Label> genderLabel_;
    std::weak_ptr<ui::Label> heightLabel_;
    std::weak_ptr<ui::Label> weightLabel_;
    std::weak_ptr<ui::Label> genderText_;
    std::weak_ptr<ui::Label> heightText_;
    std::weak_ptr<ui::Label> weightText_;
    std::weak_ptr<ui::View> similarityResultView_;
    std::weak_ptr<ui::View> templateListView_;
    std::weak_ptr<ui::View> bgViewBigBorder_;
    std::shared_ptr<ui::View> whiteBgView_;
    std::shared_ptr<BabySimilarityView> similarityView_;
    std::shared_ptr<BabyTemplateCollectionView> templateListCollectionV_;
    std::shared_ptr<ui::View> customFailView_;
    std::shared_ptr<ui::Label> failedL_;
    std::shared_ptr<ui::ImageView> failRetryImageV_;
    // The file's content view, which owns the outlets' views.
    std::shared_ptr<ui::View> content_;
};

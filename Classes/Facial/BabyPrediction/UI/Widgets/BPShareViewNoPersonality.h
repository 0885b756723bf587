#pragma once

#include <memory>

#include "Classes/Facial/BabyPrediction/UI/Widgets/AIBaby/BabySimilarityView.h"
#include "Classes/Facial/BabyPrediction/UI/Widgets/BPShareViewProtocol.h"
#include "Classes/Facial/BabyPrediction/UI/Widgets/BabyAysResultView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The baby share card that the result screen saves and shares: the title, the parents' and the
// baby's round pictures, the gender, height and weight, the likeness panel, the analysis panel with
// the baby's character and the app's share footer. It is made for one save or share, filled, drawn
// into an image off screen and dropped; it logs nothing.
//
// On this card the ...Label outlets are the captions and the ...Text outlets the values. The analysis
// panel always shows its text (the shown state), also while the result screen's own panel is blurred.
// Loaded from the interface file "BPShareViewNoPersonality" (its first object); the outlets are weak,
// the file's tree owns their views. Main thread.
class BPShareViewNoPersonality : public ui::View, public ui::OutletHost, public BPShareViewProtocol {
public:
    static constexpr const char* kInterfaceFileName = "BPShareViewNoPersonality";
    // The file's height at the 375-point design width.
    static constexpr double kDesignHeight = 630;

    BPShareViewNoPersonality() = default;
    explicit BPShareViewNoPersonality(ui::FromInterfaceFile) {}

    static void registerInterfaceFile();
    // A card as wide as the screen and as high as its file, its pictures rounded.
    [[nodiscard]] static std::shared_ptr<BPShareViewNoPersonality> loadFromNib();

    [[nodiscard]] std::shared_ptr<ui::Label> genderLabel() const { return genderLabel_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> heightLabel() const { return heightLabel_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> weightLabel() const { return weightLabel_.lock(); }
    std::shared_ptr<BabyAysResultView> summaryView;
    [[nodiscard]] std::shared_ptr<ui::View> babyPersonView() const { return babyPersonView_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> genderText() const { return genderText_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> heightText() const { return heightText_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> weightText() const { return weightText_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> titleLabel() const { return titleLabel_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> similarityView() const { return similarityView_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> babyIcon() const { return babyIcon_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> fatherIcon() const { return fatherIcon_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> motherIcon() const { return motherIcon_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> tailContainer() const { return tailContainer_.lock(); }
    const std::shared_ptr<BabySimilarityView>& similarityContentView();

    // BPShareViewProtocol
    void fillInfo(const BabyBuiltInInfoModel& info) override;
    void fillSimilarity() override;
    void setupSummary(AysResultStates state) override;
    void setupTail() override;
    void setupFonts() override;

    // The card drawn after pending layout, at the screen's scale, not opaque.
    [[nodiscard]] std::optional<gfx::Image> renderImage();

    void awakeFromNib() override;
    void bindOutlets(ui::OutletBinder& binder) override;

private:
    std::weak_ptr<ui::Label> genderLabel_;
    std::weak_ptr<ui::Label> heightLabel_;
    std::weak_ptr<ui::Label> weightLabel_;
    std::weak_ptr<ui::View> babyPersonView_;
    std::weak_ptr<ui::Label> genderText_;
    std::weak_ptr<ui::Label> heightText_;
    std::weak_ptr<ui::Label> weightText_;
    std::weak_ptr<ui::Label> titleLabel_;
    std::weak_ptr<ui::View> similarityView_;
    std::weak_ptr<ui::ImageView> babyIcon_;
    std::weak_ptr<ui::ImageView> fatherIcon_;
    std::weak_ptr<ui::ImageView> motherIcon_;
    std::weak_ptr<ui::View> tailContainer_;
    std::shared_ptr<BabySimilarityView> similarityContentView_;
};

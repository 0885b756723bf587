#pragma once

#include <memory>

#include "Classes/Facial/BabyPrediction/UI/Widgets/BPShareViewProtocol.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The simpler baby share card: the three round pictures, the gender, height and weight values, a
// personality line and the app's share footer; its look is all in its file. The result screen draws
// the other card; this one stays for owners that want the shorter layout. Loaded from the interface
// file "BPShareViewWithPersonality" (its first object); weak outlets. Main thread.
class BPShareViewWithPersonality : public ui::View, public ui::OutletHost, public BPShareViewProtocol {
public:
    static constexpr const char* kInterfaceFileName = "BPShareViewWithPersonality";
    static constexpr double kDesignHeight = 420;

    BPShareViewWithPersonality() = default;
    explicit BPShareViewWithPersonality(ui::FromInterfaceFile) {}

    static void registerInterfaceFile();
    [[nodiscard]] static std::shared_ptr<BPShareViewWithPersonality> loadFromNib();

    [[nodiscard]] std::shared_ptr<ui::Label> genderLabel() const { return genderLabel_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> heightLabel() const { return heightLabel_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> weightLabel() const { return weightLabel_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> babyIcon() const { return babyIcon_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> fatherIcon() const { return fatherIcon_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> motherIcon() const { return motherIcon_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> personalityLabel() const { return personalityLabel_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> tailContainer() const { return tailContainer_.lock(); }

    // BPShareViewProtocol: the values and the personality line; the card has no likeness or
    // analysis panel and keeps its file's fonts.
    void fillInfo(const BabyBuiltInInfoModel& info) override;
    void fillSimilarity() override {}
    void setupSummary(AysResultStates) override {}
    void setupTail() override;
    void setupFonts() override {}

    void awakeFromNib() override;
    void bindOutlets(ui::OutletBinder& binder) override;

private:
    std::weak_ptr<ui::Label> genderLabel_;
    std::weak_ptr<ui::Label> heightLabel_;
    std::weak_ptr<ui::Label> weightLabel_;
    std::weak_ptr<ui::ImageView> babyIcon_;
    std::weak_ptr<ui::ImageView> fatherIcon_;
    std::weak_ptr<ui::ImageView> motherIcon_;
    std::weak_ptr<ui::Label> personalityLabel_;
    std::weak_ptr<ui::View> tailContainer_;
};

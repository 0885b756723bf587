#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "Classes/Facial/PalmRecognition/PAResultCards.h"
#include "Classes/Facial/PalmRecognition/PalmInfoModel.h"
#include "Classes/Photo/AlbumHelper.h"
#include "analytics/FacialStaticsHelper.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"

// The rating prompt the palm results use. The rating module fills these; unset, nothing is shown.
struct PalmRatingHooks {
    static PalmRatingHooks& shared();

    // Whether the rating guide may show for the tab, and shows it ("2" after a result).
    std::function<bool(const std::string& tab)> canShowGradeGuide;
    // Logs the like tap with its tab.
    std::function<void(const std::string& tab)> uploadRateLikeClick;
    // Whether the rating prompt may show now, and its display event (enter, tab).
    std::function<bool()> canShowSystemGrade;
    std::function<void(const std::string& enter, const std::string& tab)> uploadSystemRateEvent;
    // The hand-type rating alert (tab "7"); the callback runs when it closes, true when it showed.
    std::function<bool(std::function<void()> closed)> showHandTypeGrade;
};

// The common base of the palm result pages: the palm photo and its reading, the album helper, and
// the flows both pages share: the retest confirmation, saving and sharing a rendered result with
// the photo-library permission step, the like tap, and the end of the loading overlay.
//
// Light status bar, no back gesture. Made with ui::make; main thread.
class PAResultBaseVC : public ui::ViewController, public ResetDataDelegate {
public:
    static constexpr double kToastSeconds = 3;

    std::optional<gfx::Image> handImage;
    bool hasShowResult = false;
    std::optional<PalmInfoList> handInfos;
    std::shared_ptr<AlbumHelper> albumHelper;
    std::optional<FacialEnterType> tempEnterType;
    bool isFromImmersedStyle = false;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    [[nodiscard]] ui::StatusBarStyle preferredStatusBarStyle() const override {
        return ui::StatusBarStyle::lightContent;
    }

    void showResetView();
    [[nodiscard]] const std::shared_ptr<ResetDataAlertView>& resetView();
    void onResetSure() override;
    void onResetCancel() override;
    virtual void finishLoadImage();
    void saveImage(const gfx::Image& image);
    void shareImage(const gfx::Image& image);
    void shareImageWithPermission(const gfx::Image& image);
    void saveImageWithPermission(const gfx::Image& image);
    void likeTapped(ui::Button* sender);
    [[nodiscard]] bool isPushedFromAnalysis() const;

    // The steps after a save or a completed share.
    void saveSuccess();
    void shareSuccess(const std::string& activity);

private:
    void restoreEnterType();

    std::shared_ptr<ResetDataAlertView> resetView_;
};

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Classes/BrainTwists/BrainTwistsFlowLayout.h"
#include "Classes/BrainTwists/QuestionLogic.h"
#include "Classes/Question/QuizModels.h"
#include "Classes/Setting/UI/Widgets/CustomNav.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"

// The brain-teaser level grid, the game's first screen: the path of level tiles over a full-screen
// background under the bar. It receives the quiz after it is pushed, fits or creates the stored
// progress, reveals the levels ten at a time, opens a passed level for review and the current one
// for play, and refuses the levels after the current one with a toast.
//
// Opening (the home screen): set `answerDic`, call setQuizDetailModel() and push; the questions
// arrive one main-queue turn later, after the screen has come on screen. The progress in use is
// BrainModelHelp's, which the question screen changes in place; the grid redraws it each time it
// comes on screen. Main thread only.
class BrainTwistsVC : public ui::ViewController,
                      public ui::CollectionViewDataSource,
                      public ui::CollectionViewDelegate {
public:
    using AnswerDictionary = QuestionLogic::AnswerDictionary;

    static constexpr const char* kTitleKey = "Brain_Teaser_Title";
    static constexpr const char* kBackgroundImage = "BrainTwists_BG";
    static constexpr const char* kLockedToastKey = "Brain_No_Level_Tip";
    static constexpr double kScrollDelay = 0.1;

    // Stores the quiz and, when there is one, hands its questions to setDataSource() on the main
    // queue's next turn; none changes nothing else.
    void setQuizDetailModel(std::shared_ptr<QuizDetailModel> quiz);
    // The questions in use: the stored progress fitted to them (or a new path, saved at once), the
    // frames recomputed, the grid reloaded, and a scroll to the current level 0.1 s later.
    void setDataSource(std::vector<std::shared_ptr<QuestionModel>> questions);

    [[nodiscard]] int itemCount() const;
    [[nodiscard]] std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& grid, int row);
    // Every tap sends its level's usage event; only a level tile of an open level goes further.
    void selectLevel(int row);
    void openLevel(std::int64_t level);
    // The home screen shows its interstitial when it comes back.
    void back();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    [[nodiscard]] ui::StatusBarStyle preferredStatusBarStyle() const override {
        return ui::StatusBarStyle::lightContent;
    }

    // CollectionViewDataSource / CollectionViewDelegate
    int numberOfItemsInSection(ui::CollectionView& collectionView, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& collectionView,
                                                          const ui::IndexPath& indexPath) override;
    void didSelectItemAt(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;

    std::shared_ptr<QuizDetailModel> quizDetailModel;
    std::optional<AnswerDictionary> answerDic;
    std::vector<std::shared_ptr<QuestionModel>> dataSource;
    std::shared_ptr<BrainTwistsFlowLayout> flowLayout;
    // The last level opened from here was a passed one: coming back keeps the scroll position.
    bool isPushFinishQuestion = false;

    [[nodiscard]] const std::shared_ptr<CustomNav>& nav();
    [[nodiscard]] const std::shared_ptr<ui::CollectionView>& collectionView();
    [[nodiscard]] const std::shared_ptr<ui::ImageView>& bgImageView();

private:
    void prepareProgress();
    void refreshFrames();
    void scrollToCurrentLevelLater();
    void showLockedToast();

    std::shared_ptr<CustomNav> nav_;
    std::shared_ptr<ui::CollectionView> collectionView_;
    std::shared_ptr<ui::ImageView> bgImageView_;
    foundation::TaskScope later_;
};

/*
 * Maps a list of questions onto grid rows, even rows being level tiles and odd rows the links
 * between them, so row 2n stands for level n + 1. setDataSource() publishes the questions and the
 * progress in the shared BrainModelHelp, then recomputes the frames and reloads; building cells,
 * tapping and scrolling read the progress from there again. Subviews are built on first use by
 * their accessors, and the methods that redraw or scroll tolerate a grid that does not exist yet.
 * Callbacks that run later hold the controller weakly.
 */
#include "Classes/BrainTwists/BrainTwistsVC.h"

#include <algorithm>
#include <string>

#include "Classes/BannerAds/AdManager.h"
#include "Classes/BrainTwists/BrainModelHelp.h"
#include "Classes/BrainTwists/BrainTwistsContentCell.h"
#include "Classes/BrainTwists/BrainTwistsHelp.h"
#include "Classes/BrainTwists/BrainTwistsLinkCell.h"
#include "Classes/BrainTwists/BrainTwistsQuestionVC.h"
#include "analytics/StatisticEditor.h"
#include "core/AppSettings.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Toast.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {

// Measured down from the safe area's top; the grid is pinned to the bar's lower edge and moves
// with this value.
constexpr double kNavHeight = 45;

}  // namespace

const std::shared_ptr<CustomNav>& BrainTwistsVC::nav() {
    if (!nav_) {
        nav_ = CustomNav::initWithLocalizableKey(kTitleKey);
        // nav_ belongs to the controller and stores this callback, so a strong pointer here would
        // make the two keep each other alive.
        std::weak_ptr<BrainTwistsVC> weak = std::static_pointer_cast<BrainTwistsVC>(sharedController());
        nav_->backCallBack = [weak] {
            if (auto self = weak.lock()) {
                self->back();
            }
        };
    }
    return nav_;
}

const std::shared_ptr<ui::CollectionView>& BrainTwistsVC::collectionView() {
    if (!collectionView_) {
        // The layout gets its first frames before the grid is built on it; refreshFrames()
        // replaces them when the screen appears and when questions arrive.
        flowLayout = std::make_shared<BrainTwistsFlowLayout>();
        flowLayout->rectDic = BrainTwistsHelp::levelRects(BrainTwistsHelp::firstFrameCount());
        collectionView_ = ui::make<ui::CollectionView>(gfx::Rect{}, flowLayout);
        collectionView_->setBackgroundColor(gfx::Color{0, 0, 0, 0});
        auto self = std::static_pointer_cast<BrainTwistsVC>(sharedController());
        collectionView_->setDataSource(self);
        collectionView_->setDelegate(self);
        // cellForItem() dequeues by these three identifiers, so a new kind of cell has to be
        // registered here first.
        collectionView_->registerClass<BrainTwistsContentCell>(BrainTwistsContentCell::kReuseIdentifier);
        collectionView_->registerClass<BrainTwistsRightCell>(BrainTwistsRightCell::kReuseIdentifier);
        collectionView_->registerClass<BrainTwistsLeftCell>(BrainTwistsLeftCell::kReuseIdentifier);
    }
    return collectionView_;
}

const std::shared_ptr<ui::ImageView>& BrainTwistsVC::bgImageView() {
    if (!bgImageView_) {
        bgImageView_ = ui::make<ui::ImageView>(ui::imageNamed(kBackgroundImage));
    }
    return bgImageView_;
}

void BrainTwistsVC::viewDidLoad() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::ViewController::viewDidLoad();
    StatisticEditor().userAction.operateCode("f000_brain_page").upload104();
    auto& root = *view();
    root.setBackgroundColor(gfx::Color{1, 1, 1, 1});
    // The background is added first so that it lies beneath the bar and the grid; the constraints
    // follow once the views have root as their parent.
    root.addSubview(bgImageView());
    root.addSubview(nav());
    root.addSubview(collectionView());
    bgImageView()->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(root); });
    nav()->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(root.safeAreaTop());
        make.left().right().equalTo(root);
        make.height().equalTo(kNavHeight);
    });
    collectionView()->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(nav()->bottom());
        make.left().right().bottom().equalTo(root);
    });
}

void BrainTwistsVC::viewWillAppear(bool animated) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::ViewController::viewWillAppear(animated);
    nav()->otherButton()->setHidden(true);
    nav()->otherButton()->setEnabled(false);
    refreshFrames();
    // The flag starts false, so the first appearance scrolls. It is not cleared here: this class
    // changes it only in selectLevel(), when a level is opened.
    if (!isPushFinishQuestion) {
        scrollToCurrentLevelLater();
    }
}

void BrainTwistsVC::setQuizDetailModel(std::shared_ptr<QuizDetailModel> quiz) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    quizDetailModel = std::move(quiz);
    if (!quizDetailModel) {
        return;
    }
    std::weak_ptr<BrainTwistsVC> weak = std::static_pointer_cast<BrainTwistsVC>(sharedController());
    // The list is copied into the task now, so replacing quizDetailModel before the task runs does
    // not change what it delivers. Two calls in a row post two tasks, each with its own list.
    later_.post([weak, questions = quizDetailModel->questions] {
        if (auto self = weak.lock()) {
            self->setDataSource(questions);
        }
    });
}

void BrainTwistsVC::setDataSource(std::vector<std::shared_ptr<QuestionModel>> questions) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    dataSource = std::move(questions);
    // BrainTwistsHelp's frame and item counts take no arguments, so the shared questions and then
    // the progress are put in place before refreshFrames() asks for them.
    BrainModelHelp::shared().dataSource = dataSource;
    prepareProgress();
    refreshFrames();
}

void BrainTwistsVC::prepareProgress() {
    auto& store = BrainModelHelp::shared();
    // A stored progress is fitted to the questions and put in use without a saveProgress() call
    // here; a new one is saved at once so that the next load can find it.
    if (auto stored = BrainTwistsHelp::loadProgress()) {
        store.brainTwistsModel = BrainTwistsHelp::mergeProgress(dataSource, std::move(stored));
    } else {
        store.brainTwistsModel = BrainTwistsHelp::createProgress(dataSource);
        BrainTwistsHelp::saveProgress(store.brainTwistsModel);
    }
    scrollToCurrentLevelLater();
}

// Uses the members directly, since collectionView() would build the grid as a side effect and
// questions may arrive before the view is loaded. The new frames go in ahead of reloadData() so
// that the reload meets them.
void BrainTwistsVC::refreshFrames() {
    if (flowLayout) {
        flowLayout->rectDic = BrainTwistsHelp::levelRects(BrainTwistsHelp::frameCount());
    }
    if (collectionView_) {
        collectionView_->reloadData();
    }
}

void BrainTwistsVC::scrollToCurrentLevelLater() {
    std::weak_ptr<BrainTwistsVC> weak = std::static_pointer_cast<BrainTwistsVC>(sharedController());
    later_.postAfter(kScrollDelay, [weak] {
        auto self = weak.lock();
        if (!self || !self->collectionView_) {
            return;
        }
        // The progress is read when the task runs, so a level change during the delay counts.
        // Level 7 gives (7 - 1) * 2 = row 12, its tile and not a link; a missing level or 0 gives
        // row 0.
        const auto& progress = BrainModelHelp::shared().brainTwistsModel;
        const std::int64_t level = progress && progress->nowLevel ? *progress->nowLevel : 0;
        std::int64_t target = level != 0 ? (level - 1) * 2 : 0;
        // std::clamp needs an upper bound that is not below the lower one, which the inner max
        // ensures when there are no items (-1 becomes 0). With 10 items, row 12 becomes row 9, the
        // last one.
        target = std::clamp<std::int64_t>(target, 0, std::max<std::int64_t>(self->itemCount() - 1, 0));
        self->collectionView_->scrollToItem(ui::IndexPath::forItem(static_cast<int>(target), 0),
                                            ui::ScrollPosition::centeredVertically, ui::Animated::No);
    });
}

// The grid's item count and the scroll limit both come from here, which keeps the two in step.
int BrainTwistsVC::itemCount() const {
    return static_cast<int>(BrainTwistsHelp::itemCount());
}

int BrainTwistsVC::numberOfItemsInSection(ui::CollectionView&, int) {
    return itemCount();
}

std::shared_ptr<ui::CollectionViewCell> BrainTwistsVC::cellForItemAt(ui::CollectionView& grid,
                                                                     const ui::IndexPath& indexPath) {
    return cellForItem(grid, indexPath.row);
}

std::shared_ptr<ui::CollectionViewCell> BrainTwistsVC::cellForItem(ui::CollectionView& grid, int row) {
    const auto path = ui::IndexPath::forItem(row, 0);
    // True for rows past the last question: with 5 questions, rows 0 to 9 give false and row 10
    // gives 5 >= 5, true. While the list is empty it stays false for every row.
    const bool isMax = !dataSource.empty() && static_cast<std::size_t>(row / 2) >= dataSource.size();
    const auto& progress = BrainModelHelp::shared().brainTwistsModel;
    if (row % 2 == 0) {
        auto tile =
            grid.dequeueReusableCell<BrainTwistsContentCell>(BrainTwistsContentCell::kReuseIdentifier, path);
        tile->brainTwistsModel = progress;
        tile->isMax = isMax;
        tile->indexPath = path;
        // Runs after the fields are filled, since a dequeued tile may still carry another row's
        // values.
        tile->updateContent();
        return tile;
    }
    std::shared_ptr<BrainTwistsLinkCell> link;
    // Links alternate sides: row 1 gives 0 and a left cell, row 3 gives 1 and a right cell, row 5
    // gives 2 and a left one again.
    if ((row - 1) / 2 % 2 == 0) {
        link = grid.dequeueReusableCell<BrainTwistsLeftCell>(BrainTwistsLeftCell::kReuseIdentifier, path);
    } else {
        link = grid.dequeueReusableCell<BrainTwistsRightCell>(BrainTwistsRightCell::kReuseIdentifier, path);
    }
    link->brainTwistsModel = progress;
    link->isMax = isMax;
    link->setIndexPath(path);
    return link;
}

void BrainTwistsVC::didSelectItemAt(ui::CollectionView&, const ui::IndexPath& indexPath) {
    selectLevel(indexPath.row);
}

void BrainTwistsVC::selectLevel(int row) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Sent before the checks, so taps on links and locked tiles are counted too. Rows 4 and 5 both
    // report 3, as a link shares the number of the tile before it.
    StatisticEditor().userAction.operateCode("c000_brain_num").tab(std::to_string(row / 2 + 1)).upload104();
    if (row % 2 != 0) {
        return;
    }
    const std::int64_t index = row / 2;
    // A tile beyond the last question ends here without a toast; while the list is empty that
    // includes row 0.
    if (index >= static_cast<std::int64_t>(dataSource.size())) {
        return;
    }
    const std::int64_t level = index + 1;
    const auto& progress = BrainModelHelp::shared().brainTwistsModel;
    if (progress && progress->nowLevel) {
        if (level < *progress->nowLevel) {
            openLevel(level);
            isPushFinishQuestion = true;
        } else if (level == *progress->nowLevel) {
            openLevel(level);
            isPushFinishQuestion = false;
        } else {
            showLockedToast();
        }
        return;
    }
    // Without a current level the first tile alone can be opened; row 2 already gets the toast.
    if (row == 0) {
        openLevel(level);
        isPushFinishQuestion = false;
    } else {
        showLockedToast();
    }
}

void BrainTwistsVC::openLevel(std::int64_t level) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Guards the index below: levels count from 1, so level 1 reads element 0 and level size() the
    // last one. An empty list turns every level away.
    if (level < 1 || level > static_cast<std::int64_t>(dataSource.size())) {
        return;
    }
    // The question screen counts a progress without a current level as standing on level 1.
    const bool playing = BrainModelHelp::shared().nowLevel() == level;
    auto screen = BrainTwistsQuestionVC::initWithType(playing ? BrainTwistsQuestionVCType::QuestionType
                                                              : BrainTwistsQuestionVCType::AnswerType);
    // The order matters: the number is set before updateTitle(), the model before view() is asked
    // for, and updateInterpretation() comes last, with model and answers both in place.
    screen->questionNumber = level;
    screen->updateTitle();
    screen->model = dataSource[static_cast<std::size_t>(level - 1)];
    (void)screen->view();
    screen->answerDic = answerDic;
    screen->updateInterpretation();
    if (auto* navigation = navigationController()) {
        navigation->pushViewController(screen, true);
    }
}

void BrainTwistsVC::showLockedToast() {
    ui::Toast::show(*view(), localizedString(kLockedToastKey), 3, ui::ToastPosition::center);
}

void BrainTwistsVC::back() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Set before leaving, so the flag is in place by the time the home screen is back.
    AdManager::shared().showIntersAdWhenBackHome = true;
    if (auto* navigation = navigationController()) {
        navigation->popViewController(true);
    } else {
        dismissViewController(true);
    }
}

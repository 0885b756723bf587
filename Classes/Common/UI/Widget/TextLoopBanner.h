#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Common/UI/Widget/TextCell.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

// A one-line strip that rolls a list of short texts upwards, one every 7 seconds, and never
// visibly jumps back.
//
// The texts sit in a vertical list of cells, each as large as the banner was when it was built;
// the list holds the texts plus a copy of the first at the end. Each roll scrolls (animated) to
// the next cell; when the scroll that reached the copy ends, the list jumps without animation to
// the real first cell, which looks the same, so the loop is seamless.
//
// The banner ignores touches. Its timer and the delayed start hold it only weakly and belong to
// it, so a banner that goes away stops rolling and is freed. Created with
// ui::make<TextLoopBanner>(frame). Main thread only.
class TextLoopBanner : public ui::View {
public:
    static constexpr double kRollInterval = 7;
    static constexpr double kStartDelay = 0.1;
    static constexpr const char* kCellIdentifier = "TextCell";

    TextLoopBanner();
    explicit TextLoopBanner(const gfx::Rect& frame);
    ~TextLoopBanner() override;

    // The texts as shown: the list last given plus a copy of its first text.
    [[nodiscard]] const std::vector<std::string>& dataSource() const { return dataSource_; }
    // An empty list changes nothing (the running texts keep rolling); any other list starts over
    // from its first text.
    void setDataSource(const std::vector<std::string>& texts);

    [[nodiscard]] std::size_t currentIndex() const { return currentIndex_; }
    // The list of cells (a vertical, untouchable scroll view); built once.
    [[nodiscard]] const std::shared_ptr<ui::ScrollView>& collectionView() const { return collectionView_; }
    [[nodiscard]] const std::vector<std::shared_ptr<TextCell>>& cells() const { return cells_; }
    [[nodiscard]] bool isRolling() const { return timer_ != nullptr; }

    // The timer's action: rolls on to the next text.
    void loopRoolHandle();

private:
    class ScrollObserver;

    void setUp();
    void buildCollectionView();
    void restart();
    void timerStart();
    void stopTimer();
    [[nodiscard]] std::weak_ptr<TextLoopBanner> weakSelf();
    void reloadData();
    // Scrolls so that the item is centred vertically (item 0 at the top).
    void scrollToItem(std::size_t index, ui::Animated animated);
    void scrollAnimationDidEnd();

    std::shared_ptr<ui::ScrollView> collectionView_;
    std::shared_ptr<ScrollObserver> observer_;
    std::unique_ptr<foundation::Timer> timer_;
    std::vector<std::string> dataSource_;
    std::vector<std::shared_ptr<TextCell>> cells_;
    gfx::Size itemSize_;
    std::size_t currentIndex_ = 0;
};

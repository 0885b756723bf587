#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Classes/Facial/BabySimilar/View/BabySimilarResultCollectionView.h"

// The result screen's side of the carousel's taps.
class BabySimilarResultContenViewDelegate {
public:
    virtual ~BabySimilarResultContenViewDelegate() = default;
    virtual void retryAlertTapped() = 0;
    virtual void saveNowTapped(std::optional<int> row, std::optional<gfx::Image> snapshot) = 0;
    virtual void retryTapped(BabySimilarRatio ratio) = 0;
};

// The block the similarity result screen places in its page: the carousel pinned to its top, one
// card height plus 26 points tall. It hands the screen's pages to the carousel and passes the
// carousel's taps on to its delegate unchanged (dropped when the delegate has gone). Made with
// make(parents); main thread.
class BabySimilarResultContentView : public ui::View, public BabySimilarResultDelegate {
    struct Key {};

public:
    static constexpr double kExtraHeight = 26;

    [[nodiscard]] static std::shared_ptr<BabySimilarResultContentView> make(BabySimilarParentImages parents);
    BabySimilarResultContentView(Key, BabySimilarParentImages parents);

    void setItems(std::vector<BabySimilarResultCellModel> items);
    [[nodiscard]] const std::vector<BabySimilarResultCellModel>& items() const { return items_; }

    void retryAlertTapped() override;
    void saveNowTapped(std::optional<int> row, std::optional<gfx::Image> snapshot) override;
    void retryTapped(BabySimilarRatio ratio) override;

    std::weak_ptr<BabySimilarResultContenViewDelegate> delegate;
    BabySimilarParentImages parentImages;

    [[nodiscard]] const std::shared_ptr<BabySimilarResultCollectionView>& collectionView() const {
        return collectionView_;
    }

private:
    std::vector<BabySimilarResultCellModel> items_;
    std::shared_ptr<BabySimilarResultCollectionView> collectionView_;
};

#pragma once

#include <memory>
#include <string>

#include "Classes/Article/ArticleModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

// One article of the list: its icon (loaded from the service, "bannerHolder" meanwhile), the lock
// badge of a locked article, the title and the theme text. Laid out by the interface file
// "ArticleCell"; the list registers the file under the reuse identifier "ArticleCell". Outlets are
// weak (the cell's tree owns the views). Main thread only.
class ArticleCell : public ui::TableViewCell, public ui::OutletHost {
public:
    static constexpr const char* kInterfaceFileName = "ArticleCell";
    static constexpr const char* kReuseIdentifier = "ArticleCell";
    static constexpr const char* kPlaceholderImageName = "bannerHolder";
    static constexpr double kTitleLineHeight = 21;

    ArticleCell() : ui::TableViewCell(kReuseIdentifier) {}
    explicit ArticleCell(ui::FromInterfaceFile) : ArticleCell() {}

    static void registerInterfaceFile();
    // A new cell from the file (registered first when needed).
    [[nodiscard]] static std::shared_ptr<ArticleCell> loadFromNib();

    // Shows the article (none empties nothing: the cell keeps what it shows).
    void setArticliModel(std::shared_ptr<ArticleModel> model);
    [[nodiscard]] const std::shared_ptr<ArticleModel>& articliModel() const { return articliModel_; }

    [[nodiscard]] std::shared_ptr<ui::Label> typeLabel() const { return typeLabel_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> titleLabel() const { return titleLabel_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> container() const { return container_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> lockIcon() const { return lockIcon_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> contentImageView() const { return contentImageView_.lock(); }

    void awakeFromNib() override;
    void bindOutlets(ui::OutletBinder& binder) override;

private:
    std::shared_ptr<ArticleModel> articliModel_;
    std::weak_ptr<ui::Label> typeLabel_;
    std::weak_ptr<ui::Label> titleLabel_;
    std::weak_ptr<ui::View> container_;
    std::weak_ptr<ui::ImageView> lockIcon_;
    std::weak_ptr<ui::ImageView> contentImageView_;
};

// The title of one theme group in the list: "-<type>-". From the interface file
// "ArticleSectionHeader". Main thread only.
class ArticleSectionHeader : public ui::View, public ui::OutletHost {
public:
    static constexpr const char* kInterfaceFileName = "ArticleSectionHeader";

    ArticleSectionHeader() = default;
    explicit ArticleSectionHeader(ui::FromInterfaceFile) {}

    static void registerInterfaceFile();
    [[nodiscard]] static std::shared_ptr<ArticleSectionHeader> loadFromNib();

    [[nodiscard]] std::shared_ptr<ui::Label> titleLabel() const { return titleLabel_.lock(); }
    void bindOutlets(ui::OutletBinder& binder) override;

private:
    std::weak_ptr<ui::Label> titleLabel_;
};

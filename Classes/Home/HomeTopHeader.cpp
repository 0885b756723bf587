/*
 * Lays out the top of the home table and routes its taps. The constructor fills three parallel
 * lists, creates the helper that serves the strip and listens to the banner, and then builds
 * banner, strip and title. The helper reads the header's lists whenever a cell is asked for. It
 * sends shortcut taps straight to the header's delegate, and banner taps through the header's own
 * method.
 */
#include "Classes/Home/HomeTopHeader.h"

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Home/ShortCutItemCell.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"

// The shortcut strip's data source and delegate. The header owns it; the strip holds it weakly.
// It also relays the banner's taps, as the header cannot hand out a reference to itself while it is
// being made.
class HomeTopHeader::Items : public ui::CollectionViewDataSource,
                             public ui::CollectionViewDelegate,
                             public HomeBannerClickDelegate {
public:
    explicit Items(HomeTopHeader& header) : header_(header) {}

    // The titles alone decide the number of items. The other two lists may be shorter; an item
    // past their end just gets no picture or no JSON name.
    int numberOfItemsInSection(ui::CollectionView&, int) override {
        return static_cast<int>(header_.titlesDataSource.size());
    }
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& list,
                                                          const ui::IndexPath& indexPath) override {
        auto cell = list.dequeueReusableCell(ShortCutItemCell::kReuseIdentifier, indexPath);
        const auto index = static_cast<std::size_t>(indexPath.row);
        if (auto item = std::dynamic_pointer_cast<ShortCutItemCell>(cell)) {
            if (auto icon = item->iconImgV(); icon && index < header_.imgDataSource.size()) {
                icon->setImage(ui::imageNamed(header_.imgDataSource[index]));
            }
            if (auto title = item->titleLabel()) {
                title->setText(header_.titlesDataSource[index]);
            }
            if (index < header_.jsonNameDataSource.size()) {
                item->setJsonName(header_.jsonNameDataSource[index]);
            }
        }
        return cell;
    }
    void didSelectItemAt(ui::CollectionView&, const ui::IndexPath& indexPath) override {
        if (auto listener = header_.delegate.lock()) {
            listener->shortCutItemDidClick(indexPath.row);
        }
    }

    void bannerDidClick(int index) override { header_.bannerDidClick(index); }

private:
    // A plain reference, valid because the header keeps this object in items_; nothing that can
    // outlive the header may own it.
    HomeTopHeader& header_;
};

HomeTopHeader::HomeTopHeader(const gfx::Rect& frame) : View(frame) {
    // The three lists go by position: index 2 is the Brain_Teaser picture, title and JSON name, so
    // a new order has to be made in all of them.
    imgDataSource = {"AI_center", "self_slices", "Brain_Teaser", "Fun_ency"};
    for (const char* key :
         {"AI_Center_Title", "Self_Test_Title", "Brain_Teaser_Title", "Article_List_Title"}) {
        titlesDataSource.push_back(localizedString(key));
    }
    jsonNameDataSource = {"AI_center_Json", "self_slices_Json", "Brain_Teaser_Json", "Fun_ency_Json"};
    // The helper has to exist before the banner and the strip are given it, and the banner before
    // the strip, whose top is read from the banner's frame.
    items_ = std::make_shared<Items>(*this);
    setupBanner();
    setupItems();
    setupTitle();
}

void HomeTopHeader::setupBanner() {
    if (banner_) {
        return;
    }
    banner_ = ui::make<HomeTopBanner>(gfx::Rect(0, 0, ui::Screen::size().width, kBannerHeight));
    banner_->delegate = items_;
    addSubview(banner_);
}

void HomeTopHeader::setupItems() {
    auto layout = ui::make<ui::CollectionViewFlowLayout>();
    layout->setScrollDirection(ui::CollectionViewScrollDirection::horizontal);
    layout->setItemSize(kItemSize);
    // In a horizontal flow layout the line spacing is the gap between columns. Four items take 12
    // + 4 × 96 + 3 × 18 + 12 = 462 points, so the strip scrolls on a 375-point screen.
    layout->setMinimumLineSpacing(18);
    layout->setMinimumInteritemSpacing(0);
    layout->setSectionInset({0, 12, 0, 12});
    // The banner is 90 high, so the strip starts at 90 + 17 = 107 and ends at 249.2, above the
    // icon at 286.
    itemsCollectionView_ = ui::make<ui::CollectionView>(
        gfx::Rect(0, banner_->frame().maxY() + kItemsTopGap, bounds().width(), kItemSize.height), layout);
    itemsCollectionView_->setBackgroundColor(gfx::colors::clear);
    itemsCollectionView_->registerCell(ShortCutItemCell::kReuseIdentifier, [] {
        return std::static_pointer_cast<ui::CollectionViewCell>(ShortCutItemCell::loadFromNib());
    });
    itemsCollectionView_->setShowsHorizontalScrollIndicator(false);
    itemsCollectionView_->setShowsVerticalScrollIndicator(false);
    itemsCollectionView_->setDataSource(items_);
    itemsCollectionView_->setDelegate(items_);
    addSubview(itemsCollectionView_);
}

void HomeTopHeader::setupTitle() {
    auto icon = ui::make<ui::ImageView>(ui::imageNamed("top_icon"));
    // The size is fitted first because the centring uses it: an icon 75 wide in a header of 375
    // starts at 150.
    icon->sizeToFit();
    icon->setFrame({{(bounds().width() - icon->frame().width()) / 2, kTitleIconTop}, icon->frame().size});
    addSubview(icon);

    auto title = ui::make<ui::Label>();
    title->setText(localizedString("FEATURE_THIS_WEEK_TITLE"));
    title->setTextAlignment(gfx::TextAlignment::center);
    title->setTextColor(gfx::colors::white);
    title->setFont(WidgetStyle::appFont(kTitleFontSize));
    title->sizeToFit();
    title->setFrame({{(bounds().width() - title->frame().width()) / 2, kTitleTop}, title->frame().size});
    addSubview(title);
}

// The index goes on unchecked, and without a listener the tap is dropped.
void HomeTopHeader::bannerDidClick(int index) {
    if (auto listener = delegate.lock()) {
        listener->bannerDidClick(index);
    }
}

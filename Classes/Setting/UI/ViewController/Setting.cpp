/*
 * Builds the settings list and turns a tap on a row into a pushed page. The table asks this screen
 * for its count and cells, and both answers come from rows(), whose titles pass through
 * SettingCell::setData into the cell's label. The position of a row in rows() is its only
 * identity: didSelectRowAt chooses the page by the same number. The getters for the bar, table and
 * decoration make their view on first call, and viewDidLoad relies on that before it uses the
 * members directly.
 */
#include "Classes/Setting/UI/ViewController/Setting.h"

#include <string>

#include "Classes/Setting/Helper/FeedbackMail.h"
#include "Classes/Setting/UI/ViewController/Feedback.h"
#include "Classes/Setting/UI/ViewController/HelpCenterVC.h"
#include "Classes/Setting/UI/ViewController/TermsPrivacyVC.h"
#include "Extensions/ViewControllerExtension.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"

namespace {

using ui::layout::ConstraintMaker;

constexpr double kNavHeight = 45;
constexpr double kTableTop = 15;
// The decoration is drawn for the 414-point design: 298 points high at that width.
constexpr double kDecorationHeight = 298;
constexpr double kDecorationDesignWidth = 414;

// The title is stored as a std::string because SettingCell::setData casts it back to exactly that
// type; a value of another type, such as a const char*, would show as an empty title.
SettingCell::Data row(std::string title) {
    return SettingCell::Data{{SettingCell::kTitleKey, std::move(title)}};
}

}  // namespace

std::shared_ptr<Setting> Setting::pushOn(ui::NavigationController& navigation) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto screen = ui::make<Setting>();
    navigation.pushViewController(screen, true);
    return screen;
}

// The order is tied to the switch in didSelectRowAt, so a row inserted or moved here needs its
// case number changed there. SettingCell also rounds the card's bottom corners at its own
// kLastRow, which has to match the last index of this list.
std::vector<SettingCell::Data> Setting::rows() {
    return {
        row(localizedString("Set_Feedback", "")),
        row(localizedString("Set_HelpCenter_Title", "")),
        row(localizedString("Set_Privacy", "")),
        row(localizedString("Set_Tearms", "")),
        row(localizedString("Set_Version", "") + " " + feedbackmail::shortVersionString()),
    };
}

const std::shared_ptr<CustomNav>& Setting::nav() {
    if (!nav_) {
        nav_ = CustomNav::initWithLocalizableKey("Set_Title");
    }
    return nav_;
}

const std::shared_ptr<ui::TableView>& Setting::tableView() {
    if (!tableView_) {
        tableView_ = ui::make<ui::TableView>();
        auto self = std::dynamic_pointer_cast<Setting>(sharedController());
        tableView_->setDelegate(self);
        tableView_->setDataSource(self);
        tableView_->setRowHeight(kRowHeight);
        tableView_->setTableFooterView(ui::make<ui::View>(gfx::Rect{}));
        tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::none);
        tableView_->setBackgroundColor(gfx::colors::clear);
        tableView_->setBounces(false);
        tableView_->registerClass<SettingCell>(kCellKey);
    }
    return tableView_;
}

const std::shared_ptr<ui::ImageView>& Setting::bgImageView() {
    if (!bgImageView_) {
        bgImageView_ = ui::make<ui::ImageView>(ui::imageNamed("BG"));
    }
    return bgImageView_;
}

void Setting::viewDidLoad() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::ViewController::viewDidLoad();
    ViewControllerExtension::addBackgroundImage(*this);
    auto& root = *view();
    // The decoration goes in before the bar and the table, so both are drawn over it; the table's
    // clear background lets it show through.
    root.addSubview(bgImageView());
    root.addSubview(nav());
    root.addSubview(tableView());

    // The width is read once, when the view loads, and the height is scaled from it to keep the
    // drawing's proportions: a 375-point screen gives 375 * 298 / 414, about 270 points.
    const double width = ui::Screen::size().width;
    bgImageView_->makeConstraints([&](ConstraintMaker& make) {
        make.top().right().equalTo(root);
        make.width().equalTo(width);
        make.height().equalTo(width * kDecorationHeight / kDecorationDesignWidth);
    });
    nav_->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(root.safeAreaTop());
        make.left().right().equalTo(root);
        make.height().equalTo(kNavHeight);
    });
    tableView_->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(nav_->bottom()).offset(kTableTop);
        make.left().right().bottom().equalTo(root);
    });
}

int Setting::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(rows().size());
}

std::shared_ptr<ui::TableViewCell> Setting::cellForRowAt(ui::TableView& tableView,
                                                         const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCell<SettingCell>(kCellKey, indexPath);
    const auto list = rows();
    // An index outside the list leaves a reused cell with its earlier title instead of reading
    // past the end.
    if (indexPath.row >= 0 && indexPath.row < static_cast<int>(list.size())) {
        cell->setData(list[static_cast<std::size_t>(indexPath.row)]);
    }
    cell->setIndexPath(indexPath);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    return cell;
}

void Setting::didSelectRowAt(ui::TableView&, const ui::IndexPath& indexPath) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    std::shared_ptr<ui::ViewController> page;
    switch (indexPath.row) {
        case 0:
            page = Feedback::fromInterfaceFile();
            break;
        case 1:
            page = ui::make<HelpCenterVC>();
            break;
        case 2:
        case 3: {
            auto terms = ui::make<TermsPrivacyVC>();
            // The style has to be set before setupUI(), which makes the bar and the web view and
            // so fixes the choice of page.
            terms->style = indexPath.row == 2 ? TermsPrivacyVCStyle::Privacy : TermsPrivacyVCStyle::Terms;
            terms->setupUI();
            page = terms;
            break;
        }
        default:
            // The version row, index 4, leaves here, so the push below is reached only with a page
            // made.
            return;
    }
    // Without a navigation stack nothing is shown, and the new page is released on return.
    if (auto* navigation = navigationController()) {
        navigation->pushViewController(page, true);
    }
}

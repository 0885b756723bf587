/*
 * Shows a scrolling list of questions and answers with a mail button beneath it. The bar, table,
 * tip and button are each built on first request, and loading the view adds all four before
 * constraining them to one another. The table asks this class for its rows, whose texts come from
 * numbered localization keys, and a configuration switch selects between two row counts. The
 * button sends a feedback mail with an empty subject text, and the result returns here as the
 * mail's delegate.
 */
#include "Classes/Setting/UI/ViewController/HelpCenterVC.h"

#include <string>

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Setting/Helper/FeedbackMail.h"
#include "Classes/Setting/UI/Widgets/FAQCell.h"
#include "Extensions/ButtonExtension.h"
#include "Extensions/LabelExtension.h"
#include "Extensions/ViewControllerExtension.h"
#include "Extensions/ViewExtension.h"
#include "analytics/ConfigHolder.h"
#include "analytics/StatisticShortcuts.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Make.h"

namespace {

using ui::layout::ConstraintMaker;

constexpr double kNavHeight = 45;
constexpr double kTableTop = 20;
// The bottom offsets are stored negative because they are added to an edge below and must move the
// view up. The side offsets are stored positive and negated where the right edge is set.
constexpr double kTableBottom = -20;
constexpr double kTipBottom = -10;
constexpr double kTipSide = 40;
constexpr double kButtonBottom = -5;
constexpr double kButtonSide = 30;
constexpr double kButtonHeight = 60;
constexpr double kTipFontSize = 12;
constexpr double kButtonFontSize = 17;
constexpr double kEstimatedRowHeight = 20;
constexpr double kBorderWidth = 1.5;

}  // namespace

// The configuration is read at each call, so a table reload picks up a changed switch. A helper
// that is not there yet counts as closed.
int HelpCenterVC::questionCount() {
    const auto& helper = ConfigHolder::shared().helpCenterHelper;
    return helper && helper->isOpen ? kOpenRowCount : kClosedRowCount;
}

const std::shared_ptr<CustomNav>& HelpCenterVC::nav() {
    if (!nav_) {
        nav_ = CustomNav::initWithLocalizableKey("Set_HelpCenter_Title");
    }
    return nav_;
}

const std::shared_ptr<ui::TableView>& HelpCenterVC::tableView() {
    if (!tableView_) {
        tableView_ = ui::make<ui::TableView>();
        // Needs the screen to be owned by a shared pointer already, so the table must not be
        // requested from the constructor.
        auto self = std::dynamic_pointer_cast<HelpCenterVC>(sharedController());
        tableView_->setDataSource(self);
        tableView_->setDelegate(self);
        tableView_->setBackgroundColor(gfx::colors::clear);
        tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::none);
        // Rows take their height from their content; the estimate stands in for rows not yet
        // measured.
        tableView_->setEstimatedRowHeight(kEstimatedRowHeight);
        tableView_->setRowHeight(ui::TableView::automaticDimension);
        tableView_->registerClass<FAQCell>(FAQCell::kReuseIdentifier);
    }
    return tableView_;
}

const std::shared_ptr<ui::Label>& HelpCenterVC::tipLab() {
    if (!tipLab_) {
        tipLab_ = ui::make<ui::Label>();
        tipLab_->setTextColor(gfx::colors::white);
        tipLab_->setTextAlignment(gfx::TextAlignment::center);
        tipLab_->setFont(WidgetStyle::appFont(kTipFontSize));
        LabelExtension::setLocalizableKey(*tipLab_, "Set_HelpCenter_tipTitle");
    }
    return tipLab_;
}

const std::shared_ptr<ui::Button>& HelpCenterVC::sendButton() {
    if (!sendButton_) {
        sendButton_ = ui::make<ui::Button>();
        sendButton_->setTitleColor(gfx::colors::white, ui::ControlState::normal);
        ButtonExtension::setLocalizableKey(*sendButton_, "Set_HelpCenter_Button_Title");
        sendButton_->titleLabel()->setFont(gfx::Font::system(kButtonFontSize));
        // The screen holds the button and the button holds this action, so a strong pointer would
        // keep both alive after the screen is closed.
        std::weak_ptr<HelpCenterVC> weak = std::dynamic_pointer_cast<HelpCenterVC>(sharedController());
        sendButton_->addAction(
            [weak](ui::Control&) {
                if (auto self = weak.lock()) {
                    self->send();
                }
            },
            ui::ControlEvents::touchUpInside);
    }
    return sendButton_;
}

void HelpCenterVC::viewDidLoad() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::ViewController::viewDidLoad();
    auto& root = *view();
    ViewControllerExtension::addBackgroundImage(*this);
    // All four views must be in the tree before the constraints below, which refer from one to
    // another. These calls also create the views, so the constraint code can use the fields
    // directly.
    root.addSubview(nav());
    root.addSubview(tableView());
    root.addSubview(tipLab());
    root.addSubview(sendButton());

    nav_->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(root.safeAreaTop());
        make.left().right().equalTo(root);
        make.height().equalTo(kNavHeight);
    });
    // The vertical chain is anchored at the bottom: the button covers 5 to 65 points above the
    // safe area, the tip ends at 75, and the table stops 20 above the tip. The table takes the
    // remaining height, so a taller tip shortens the table.
    tableView_->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(nav_->bottom()).offset(kTableTop);
        make.left().right().equalTo(root);
        make.bottom().equalTo(tipLab_->top()).offset(kTableBottom);
    });
    tipLab_->makeConstraints([&](ConstraintMaker& make) {
        make.bottom().equalTo(sendButton_->top()).offset(kTipBottom);
        make.left().equalTo(root).offset(kTipSide);
        make.right().equalTo(root).offset(-kTipSide);
    });
    sendButton_->makeConstraints([&](ConstraintMaker& make) {
        make.bottom().equalTo(root.safeAreaBottom()).offset(kButtonBottom);
        make.left().equalTo(root).offset(kButtonSide);
        make.right().equalTo(root).offset(-kButtonSide);
        make.height().equalTo(kButtonHeight);
    });
    // Logged once per loaded view, not each time the screen reappears.
    logOperationEvent("f000_set_faq");
}

void HelpCenterVC::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    // A layout pass can come before viewDidLoad has made the button. Testing the field avoids the
    // accessor, which would create the button here.
    if (!sendButton_) {
        return;
    }
    // Half the height gives fully round ends: 30 for the 60-point button. It is taken from the
    // actual bounds, so it follows a changed height.
    ViewExtension::setCornerRadius(*sendButton_, sendButton_->bounds().height() / 2);
    // Added on the next turn, once the button has its final size; a button that already has its
    // border keeps it.
    std::weak_ptr<ui::Button> weak = sendButton_;
    // Each layout pass posts again and stores the new task over the last one. The weak pointer
    // lets a button that is gone by then be skipped.
    borderTask_ = foundation::RunLoop::main().post([weak] {
        if (auto button = weak.lock()) {
            ViewExtension::addGradientBorder(
                *button, false, {WidgetStyle::hexColor("4558FF"), WidgetStyle::hexColor("BB47FF")}, 0,
                kBorderWidth);
        }
    });
}

int HelpCenterVC::numberOfRowsInSection(ui::TableView&, int) {
    return questionCount();
}

std::shared_ptr<ui::TableViewCell> HelpCenterVC::cellForRowAt(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCell<FAQCell>(FAQCell::kReuseIdentifier, indexPath);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    // Rows count from 0 and the localization keys from 1, so row 0 shows "FAQ_Title_1" and
    // "FAQ_Detail_1". Raising either row count needs a matching pair of keys for each added row.
    const std::string number = std::to_string(indexPath.row + 1);
    cell->setTitle("FAQ_Title_" + number);
    cell->setDetail("FAQ_Detail_" + number);
    return cell;
}

void HelpCenterVC::send() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // The empty text leaves "Subject:" as the last line, where the person can write in the
    // composer.
    if (const auto body = feedbackmail::feedbackBody("")) {
        feedbackmail::presentFeedbackMail(*body, *this,
                                          std::dynamic_pointer_cast<HelpCenterVC>(sharedController()));
    }
    // Counts the tap itself, so it is logged even when no body could be built and nothing was
    // presented.
    logOperationEvent("c000_faq_mail_cli");
}

// Ends like the feedback screen: a cancel stays on the questions, and other results return to the
// root of the navigation stack.
void HelpCenterVC::mailComposeControllerDidFinish(sys::MailComposeViewController& controller,
                                                  sys::MailComposeResult result,
                                                  const std::optional<std::string>&) {
    feedbackmail::handleFeedbackMailResult(controller, result, *this);
}

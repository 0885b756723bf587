/*
 * Builds the quiz page's navigation bar and passes taps on its two buttons to the delegate. The
 * visible content is a separate view, loaded from the interface file with the bar as owner, so
 * that button targets and outlets land on the bar itself. A bar from make() and a bar out of an
 * interface file both end in loadContent(), which fills the bar once.
 */
#include "Classes/Question/QuestionNavView.h"

#include <cmath>

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Question/QuestionInterfaceFiles.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

std::shared_ptr<QuestionNavView> QuestionNavView::make() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const auto screen = ui::Screen::size();
    const double height = screen.height >= ui::Screen::kNotchedScreenHeight ? kTallHeight : kShortHeight;
    // A fractional screen width is cut down to whole points.
    auto bar = ui::make<QuestionNavView>(gfx::Rect(0, 0, std::floor(screen.width), height));
    bar->setBackgroundColor(gfx::colors::clear);
    bar->loadContent();
    return bar;
}

// The buttons and the title along the bar's bottom 44 points.
void QuestionNavView::buildInterfaceFile(ui::InterfaceFileBuilder& file) {
    // The frame is only a design size, since loadContent() replaces it with the bar's bounds. The
    // buttons hang from the bottom edge, so a 75 point bar leaves 31 points free above them and a
    // 60 point bar 16.
    auto content = file.make<ui::View>(gfx::Rect(0, 0, 375, kShortHeight));
    auto left = file.make<ui::Button>();
    left->setImage(ui::imageNamed("nav_back"));
    auto right = file.make<ui::Button>();
    right->setImage(ui::imageNamed("question_nav_home"));
    auto title = file.make<ui::Label>();
    title->setFont(WidgetStyle::appFont(17));
    title->setTextColor(gfx::Color{1, 1, 1, 1});
    title->setTextAlignment(gfx::TextAlignment::center);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{left, right, title}) {
        content->addSubview(view);
    }
    left->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(*content).offset(8);
        make.bottom().equalTo(*content);
        make.size().equalTo(gfx::Size{44, 44});
    });
    right->makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(*content).offset(-8);
        make.bottom().equalTo(*content);
        make.size().equalTo(gfx::Size{44, 44});
    });
    // The title takes what the buttons leave: at a width of 375 they cover 8 to 52 and 323 to 367,
    // so it runs from 60 to 315.
    title->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(left->right()).offset(8);
        make.right().equalTo(right->left()).offset(-8);
        make.centerY().equalTo(*left);
    });
    // Targets need a bar as owner; without one the content is still built, but its buttons have no
    // target.
    if (auto owner = file.ownerAs<QuestionNavView>()) {
        left->addTarget(owner, &QuestionNavView::onLeft, ui::ControlEvents::touchUpInside);
        right->addTarget(owner, &QuestionNavView::onRight, ui::ControlEvents::touchUpInside);
    }
    file.connect("leftBtn", std::shared_ptr<ui::View>(left));
    file.connect("rightBtn", std::shared_ptr<ui::View>(right));
    file.connect("titleL", std::shared_ptr<ui::View>(title));
    file.addTopLevelObject(content);
}

void QuestionNavView::awakeFromNib() {
    View::awakeFromNib();
    loadContent();
}

void QuestionNavView::loadContent() {
    if (loaded_) {
        return;
    }
    // Set before the load, so a second call adds no second content, and a load that yields nothing
    // is not tried again.
    loaded_ = true;
    questionfile::registerQuestionInterfaceFiles();
    auto content = ui::InterfaceFile::load(kInterfaceFileName, this).first<ui::View>();
    if (!content) {
        return;
    }
    // Starts at the bar's size and follows it through the flexible mask, so the page may resize
    // the bar later.
    content->setFrame(bounds());
    content->setAutoresizingMask(ui::AutoresizingMask::flexibleWidth | ui::AutoresizingMask::flexibleHeight);
    addSubview(content);
}

void QuestionNavView::bindOutlets(ui::OutletBinder& binder) {
    binder.outlet("leftBtn", leftBtn_);
    binder.outlet("rightBtn", rightBtn_);
    binder.outlet("titleL", titleL_);
}

void QuestionNavView::onLeft(ui::Control&) {
    // The lock keeps the delegate alive for the length of the call; once it is gone, a tap does
    // nothing.
    if (auto d = delegate()) {
        d->questionNavLeftClicked();
    }
}

void QuestionNavView::onRight(ui::Control&) {
    if (auto d = delegate()) {
        d->questionNavRightClicked();
    }
}

/*
 * Builds and runs the preview panel shown over the quiz list: the interface file is put together
 * in code, its views are bound to weak outlets, and a model's texts and banner are filled in. The
 * static make loads the content first; model has to be set before configure, which does nothing
 * without it. configure queues the gradients for a later main-queue turn, because they copy the
 * sizes that layout has given the buttons and the panel. Layout starts the fade in, cancel runs
 * the fade out and then tells the delegate, and the test button tells the delegate at once.
 */
#include "Classes/Question/QuestionReviewView.h"

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Question/QuestionInterfaceFiles.h"
#include "Extensions/ColorExtension.h"
#include "Extensions/ImageViewExtension.h"
#include "core/AppSettings.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {

// Keeps the 2-point stroke, which is centred on its path, inside the rect: it covers the band from
// 1 to 3 points off the edge, so none of it is cut.
constexpr double kInset = 2;

// The review's own button gradient, "#5F71FF" to "#B157F6" left to right, masked to the capsule
// inset by 2 points: its outline only, or filled.
std::shared_ptr<ui::GradientLayer> makeButtonGradient(bool filled, const gfx::Rect& rect) {
    auto gradient = ui::GradientLayer::make();
    gradient->setFrame(rect);
    gradient->setColors({ColorExtension::initWithHex("#5F71FF"), ColorExtension::initWithHex("#B157F6")});
    gradient->setStartPoint({0, 0.5});
    gradient->setEndPoint({1, 0.5});
    auto mask = ui::ShapeLayer::make();
    // For a 130 by 44 button the path is 126 by 40 with a radius of 20, half its height, which
    // rounds the ends fully. The path is in the gradient's own coordinates, so rect is expected to
    // start at zero, as a view's bounds do by default.
    const gfx::Rect inset{rect.origin.x + kInset, rect.origin.y + kInset, rect.size.width - 2 * kInset,
                          rect.size.height - 2 * kInset};
    mask->setPath(gfx::Path::roundedRect(inset, inset.size.height / 2));
    mask->setLineWidth(2);
    mask->setStrokeColor(gfx::colors::black);
    // A mask works by opacity, not colour: black lets the gradient through and clear hides it, so
    // the outline form leaves the button's middle see-through.
    mask->setFillColor(filled ? gfx::colors::black : gfx::colors::clear);
    gradient->setMask(mask);
    return gradient;
}

}  // namespace

std::shared_ptr<QuestionReviewView> QuestionReviewView::make(const gfx::Rect& frame) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto review = ui::make<QuestionReviewView>(frame);
    review->loadNibContent();
    return review;
}

// A dimmed screen with the panel in its middle: the banner, the title, the description and the two
// buttons.
void QuestionReviewView::buildInterfaceFile(ui::InterfaceFileBuilder& file) {
    auto content = file.make<ui::View>(gfx::Rect(0, 0, 375, 812));
    content->setBackgroundColor(gfx::Color{0, 0, 0, 0.6});
    auto panel = file.make<ui::View>();
    panel->setClipsToBounds(true);
    panel->layer().setCornerRadius(16);
    auto banner = file.make<ui::ImageView>();
    banner->setContentMode(ui::ContentMode::scaleAspectFill);
    banner->setClipsToBounds(true);
    auto title = file.make<ui::Label>();
    title->setFont(WidgetStyle::appFont(18));
    title->setTextColor(gfx::colors::white);
    title->setNumberOfLines(0);
    auto text = file.make<ui::Label>();
    text->setFont(WidgetStyle::appFont(14));
    text->setTextColor(gfx::colors::white.withAlpha(0.8));
    text->setNumberOfLines(0);
    auto cancel = file.make<ui::Button>();
    cancel->setTitle(localizedString(kCancelKey));
    auto test = file.make<ui::Button>();
    test->setTitle(localizedString(kTestKey));
    for (const auto& button : {cancel, test}) {
        button->setTitleColor(gfx::colors::white, ui::ControlState::normal);
        if (auto label = button->titleLabel()) {
            label->setFont(WidgetStyle::appFont(16));
        }
    }
    content->addSubview(panel);
    for (const auto& view :
         std::initializer_list<std::shared_ptr<ui::View>>{banner, title, text, cancel, test}) {
        panel->addSubview(view);
    }
    // The panel is given no height: it follows from the chain of top offsets that ends with
    // cancel's bottom 22 points above the panel's. On a 375-point screen the panel is 315 wide and
    // the banner 157.5 high.
    panel->makeConstraints([&](ConstraintMaker& make) {
        make.center().equalTo(*content);
        make.left().equalTo(*content).offset(30);
        make.right().equalTo(*content).offset(-30);
    });
    banner->makeConstraints([&](ConstraintMaker& make) {
        make.top().left().right().equalTo(*panel);
        make.height().equalTo(banner->width()).multipliedBy(0.5);
    });
    title->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(banner->bottom()).offset(18);
        make.left().equalTo(*panel).offset(20);
        make.right().equalTo(*panel).offset(-20);
    });
    text->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(title->bottom()).offset(10);
        make.left().right().equalTo(*title);
    });
    cancel->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(text->bottom()).offset(24);
        make.left().equalTo(*panel).offset(20);
        make.height().equalTo(44);
        make.bottom().equalTo(*panel).offset(-22);
    });
    // Sharing cancel's width while filling the rest of the row makes the buttons equal: in a
    // 315-point panel each is (315 - 20 - 14 - 20) / 2 = 130.5 wide.
    test->makeConstraints([&](ConstraintMaker& make) {
        make.top().bottom().width().equalTo(*cancel);
        make.left().equalTo(cancel->right()).offset(14);
        make.right().equalTo(*panel).offset(-20);
    });
    // The actions are wired only when a review view loads the file as its owner; otherwise the
    // buttons are built without targets.
    if (auto owner = file.ownerAs<QuestionReviewView>()) {
        cancel->addTarget(owner, &QuestionReviewView::clickCancel, ui::ControlEvents::touchUpInside);
        test->addTarget(owner, &QuestionReviewView::clickTest, ui::ControlEvents::touchUpInside);
    }
    // These names are the contract with bindOutlets: a name changed here must change there too, or
    // its outlet stays empty and the code using it is skipped.
    file.connect("bannerV", std::shared_ptr<ui::View>(banner));
    file.connect("titleL", std::shared_ptr<ui::View>(title));
    file.connect("contentL", std::shared_ptr<ui::View>(text));
    file.connect("rootV", std::shared_ptr<ui::View>(panel));
    file.connect("cancelBtn", std::shared_ptr<ui::View>(cancel));
    file.connect("confirmBtn", std::shared_ptr<ui::View>(test));
    file.addTopLevelObject(content);
}

void QuestionReviewView::bindOutlets(ui::OutletBinder& binder) {
    binder.outlet("bannerV", bannerV_);
    binder.outlet("titleL", titleL_);
    binder.outlet("contentL", contentL_);
    binder.outlet("rootV", rootV_);
    binder.outlet("cancelBtn", cancelBtn_);
    binder.outlet("confirmBtn", confirmBtn_);
}

void QuestionReviewView::loadNibContent() {
    questionfile::registerQuestionInterfaceFiles();
    // Registration comes before the load, which looks the file up by name. The outlets are weak,
    // so it is the addSubview at the end that keeps the panel and its children alive.
    auto content = ui::InterfaceFile::load(kInterfaceFileName, this).first<ui::View>();
    setAlpha(defaultAlpha);
    if (!content) {
        return;
    }
    content->setFrame(bounds());
    content->setAutoresizingMask(ui::AutoresizingMask::flexibleWidth | ui::AutoresizingMask::flexibleHeight);
    addSubview(content);
}

void QuestionReviewView::configure() {
    if (!model) {
        return;
    }
    if (auto title = titleL()) {
        questionfile::setLineHeightText(*title, model->title);
    }
    if (auto text = contentL()) {
        questionfile::setLineHeightText(*text, model->descript);
    }
    if (auto banner = bannerV()) {
        ImageViewExtension::setImageWithURLString(*banner, model->overviewImg,
                                                  ui::imageNamed(kPlaceholderImageName), kImageRetries);
    }
    // Each run adds new gradient layers and removes none, so configure is meant to be called once
    // per view.
    painting_ = foundation::RunLoop::main().post([this] {
        addButtonGradients();
        addRootGradient();
    });
}

void QuestionReviewView::addButtonGradients() {
    if (auto cancel = cancelBtn()) {
        // The outline can lie on top, since its clear middle leaves the title visible. The filled
        // gradient goes in at index 0 instead, where it does not cover the title.
        cancel->layer().addSublayer(makeButtonGradient(false, cancel->bounds()));
    }
    if (auto test = confirmBtn()) {
        test->layer().insertSublayer(makeButtonGradient(true, test->bounds()), 0);
    }
}

void QuestionReviewView::addRootGradient() {
    auto panel = rootV();
    if (!panel) {
        return;
    }
    auto gradient = ui::GradientLayer::make();
    gradient->setFrame(panel->bounds());
    gradient->setColors({ColorExtension::initWithHex("#3532A1"), ColorExtension::initWithHex("#2F2881")});
    gradient->setStartPoint({0.5, 0});
    gradient->setEndPoint({1, 1});
    // At index 0 it lies beneath the banner, the labels and the buttons; the panel's clipping
    // rounds its corners.
    panel->layer().insertSublayer(gradient, 0);
}

void QuestionReviewView::layoutSubviews() {
    View::layoutSubviews();
    if (auto test = confirmBtn()) {
        if (auto label = test->titleLabel()) {
            label->setAdjustsFontSizeToFitWidth(true);
        }
        test->setTitleEdgeInsets({0, 1.5, 0, 1.5});
    }
    showAnimated();
}

void QuestionReviewView::showAnimated() {
    ui::View::animate(aniTime, [this] { setAlpha(1); });
}

// Both blocks hold the view weakly, so a preview dropped during the fade is not kept alive and its
// delegate is not called. The completion ignores its flag, so reviewDidClose does not depend on
// the fade having run to its end.
void QuestionReviewView::hideAnimated() {
    std::weak_ptr<QuestionReviewView> weak = std::static_pointer_cast<QuestionReviewView>(shared_from_this());
    ui::View::animate(
        aniTime,
        [weak] {
            if (auto self = weak.lock()) {
                self->setAlpha(self->defaultAlpha);
            }
        },
        [weak](bool) {
            if (auto self = weak.lock()) {
                if (auto host = self->delegate()) {
                    host->reviewDidClose();
                }
            }
        });
}

void QuestionReviewView::clickCancel(ui::Control&) {
    hideAnimated();
}

// There is no fade here: the preview stays as it is, and the delegate decides what becomes of it.
void QuestionReviewView::clickTest(ui::Control&) {
    if (auto host = delegate()) {
        host->reviewStartTest();
    }
}

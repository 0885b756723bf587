/*
 * Builds the introduction pop-up's views and constraints in code, sizes them for the screen when
 * loaded, fills them from the quiz and puts them on the key window. buildInterfaceFile() publishes
 * views and constraints under string names, and bindOutlets() takes them back under the same
 * names, so both lists must change together. awakeFromNib() then replaces the width and margin
 * constants, while configure() and show() work through the weak outlets and skip a view that is
 * gone. Either button removes the pop-up, and start then runs the host's closure.
 */
#include "Classes/Question/QuestionIntroduceView.h"

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Question/QuestionInterfaceFiles.h"
#include "Extensions/ColorExtension.h"
#include "Extensions/ImageViewExtension.h"
#include "Extensions/ScreenScale.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {

constexpr double kButtonHeight = 44;
constexpr double kCornerRadius = 16;

}  // namespace

// A dimmed screen with the box in its middle: the banner, the title, the description, then cancel
// and start side by side. The sizes the view sets on awake are the constraints' constants.
void QuestionIntroduceView::buildInterfaceFile(ui::InterfaceFileBuilder& file) {
    auto view = file.make<QuestionIntroduceView>();
    view->setFrame({0, 0, 375, 812});
    view->setBackgroundColor(gfx::Color{0, 0, 0, 0.6});
    auto box = file.make<ui::View>();
    // The cover reaches the box's top and side edges, so without clipping its square corners would
    // show over the rounded ones.
    box->setClipsToBounds(true);
    box->layer().setCornerRadius(kCornerRadius);
    box->setBackgroundColor(ColorExtension::initWithHex("2F2881"));
    auto cover = file.make<ui::ImageView>();
    cover->setContentMode(ui::ContentMode::scaleAspectFill);
    cover->setClipsToBounds(true);
    auto title = file.make<ui::Label>();
    title->setFont(WidgetStyle::appFont(18));
    title->setTextColor(gfx::colors::white);
    title->setNumberOfLines(0);
    auto content = file.make<ui::Label>();
    content->setFont(WidgetStyle::appFont(14));
    content->setTextColor(gfx::colors::white.withAlpha(0.8));
    content->setNumberOfLines(0);
    auto cancel = file.make<ui::Button>();
    cancel->setTitle(localizedString(kCancelKey), ui::ControlState::normal);
    cancel->layer().setBorderWidth(1.5);
    cancel->layer().setBorderColor(ColorExtension::initWithHex("BB47FF"));
    auto start = file.make<ui::Button>();
    start->setTitle(localizedString(kStartKey), ui::ControlState::normal);
    start->setBackgroundColor(ColorExtension::initWithHex("4558FF"));
    for (const auto& button : {cancel, start}) {
        button->setTitleColor(gfx::colors::white, ui::ControlState::normal);
        button->layer().setCornerRadius(kButtonHeight / 2);
        if (auto label = button->titleLabel()) {
            label->setFont(WidgetStyle::appFont(16));
        }
    }
    view->addSubview(box);
    // The list type is spelled out because the elements are pointers to different view classes,
    // from which no common type is deduced.
    for (const auto& part :
         std::initializer_list<std::shared_ptr<ui::View>>{cover, title, content, cancel, start}) {
        box->addSubview(part);
    }
    // Declared outside the closures that fill them, so that the constraints can be connected as
    // outlets at the end.
    ui::layout::LayoutConstraint boxWidth;
    ui::layout::LayoutConstraint buttonWidth;
    ui::layout::LayoutConstraint titleLeft;
    ui::layout::LayoutConstraint titleRight;
    // Only the centre and the width are fixed here. The height follows from the chain of parts
    // below, so longer texts make the box taller.
    box->makeConstraints([&](ConstraintMaker& make) {
        make.center().equalTo(*view);
        boxWidth = make.width().equalTo(366.0);
    });
    cover->makeConstraints([&](ConstraintMaker& make) {
        make.top().left().right().equalTo(*box);
        // Half the cover's own width, so it follows the box: 366 wide gives 183 high.
        make.height().equalTo(cover->width()).multipliedBy(0.5);
    });
    title->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(cover->bottom()).offset(18);
        titleLeft = make.left().equalTo(*box).offset(24);
        titleRight = make.right().equalTo(*box).offset(-24);
    });
    content->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(title->bottom()).offset(10);
        // Tied to the title's edges, so the two title margins set on awake move the description as
        // well.
        make.left().right().equalTo(*title);
    });
    // With the 7 points on either side of the centre, the buttons take 150 + 14 + 150 = 314 of the
    // box's 366, which leaves 26 at each side. The bottom constraint closes the vertical chain and
    // so gives the box its height.
    cancel->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(content->bottom()).offset(24);
        make.right().equalTo(box->centerX()).offset(-7);
        make.height().equalTo(kButtonHeight);
        buttonWidth = make.width().equalTo(150.0);
        make.bottom().equalTo(*box).offset(-22);
    });
    start->makeConstraints([&](ConstraintMaker& make) {
        // The width comes from cancel, so changing the one btnWidth constant resizes both buttons.
        make.top().bottom().width().equalTo(*cancel);
        make.left().equalTo(box->centerX()).offset(7);
    });
    cancel->addTarget(view, &QuestionIntroduceView::cancelClick, ui::ControlEvents::touchUpInside);
    start->addTarget(view, &QuestionIntroduceView::testBtnClick, ui::ControlEvents::touchUpInside);
    file.connect(view, "container", std::shared_ptr<ui::View>(box));
    file.connect(view, "containerWidth", boxWidth);
    file.connect(view, "btnWidth", buttonWidth);
    file.connect(view, "coverImageView", std::shared_ptr<ui::View>(cover));
    file.connect(view, "titleLabel", std::shared_ptr<ui::View>(title));
    file.connect(view, "titleLabelLeft", titleLeft);
    file.connect(view, "titleLabelRight", titleRight);
    file.connect(view, "contentLabel", std::shared_ptr<ui::View>(content));
    file.connect(view, "cancleBtn", std::shared_ptr<ui::View>(cancel));
    file.connect(view, "startBtn", std::shared_ptr<ui::View>(start));
    file.addTopLevelObject(view);
}

std::shared_ptr<QuestionIntroduceView> QuestionIntroduceView::loadFromNib() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return questionfile::loadFirst<QuestionIntroduceView>(kInterfaceFileName);
}

void QuestionIntroduceView::bindOutlets(ui::OutletBinder& binder) {
    // The chain stops at the first call that returns true, so later names are not tried for an
    // outlet already taken.
    binder.outlet("container", container_) || binder.outlet("containerWidth", containerWidth_) ||
        binder.outlet("btnWidth", btnWidth_) || binder.outlet("coverImageView", coverImageView_) ||
        binder.outlet("titleLabel", titleLabel_) || binder.outlet("titleLabelLeft", titleLabelLeft_) ||
        binder.outlet("titleLabelRight", titleLabelRight_) || binder.outlet("contentLabel", contentLabel_) ||
        binder.outlet("cancleBtn", cancleBtn_) || binder.outlet("startBtn", startBtn_);
}

// Scales the horizontal sizes with the screen: at a scale of 1.1 the box becomes 402.6 wide, each
// button 165 and the title margins 26.4. The buttons' height and the vertical gaps keep the values
// from the file.
void QuestionIntroduceView::awakeFromNib() {
    View::awakeFromNib();
    const double scale = screenWidthScale();
    for (const auto& button : {cancleBtn(), startBtn()}) {
        if (button) {
            button->setHidden(false);
        }
    }
    if (auto start = startBtn()) {
        if (auto label = start->titleLabel()) {
            label->setAdjustsFontSizeToFitWidth(true);
        }
        start->setTitleEdgeInsets({0, 1.5, 0, 1.5});
    }
    (void)containerWidth_.setConstant(366 * scale);
    (void)btnWidth_.setConstant(150 * scale);
    (void)titleLabelLeft_.setConstant(24 * scale);
    // The right margin is the box's edge minus the margin, so it is set as a negative offset.
    (void)titleLabelRight_.setConstant(-24 * scale);
    if (auto box = container()) {
        bringSubviewToFront(box.get());
    }
}

void QuestionIntroduceView::configure() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!quizModel) {
        return;
    }
    if (auto cover = coverImageView()) {
        ImageViewExtension::setImageWithURLString(*cover, quizModel->overviewImg,
                                                  ui::imageNamed(kPlaceholderImageName), kImageRetries);
    }
    if (auto title = titleLabel()) {
        questionfile::setLineHeightText(*title, quizModel->title);
    }
    if (auto content = contentLabel()) {
        questionfile::setLineHeightText(*content, quizModel->descript);
    }
}

void QuestionIntroduceView::show() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    setFrame(ui::Screen::bounds());
    auto window = ui::Window::keyWindow();
    if (window) {
        setCenter(window->bounds().center());
        window->addSubview(std::static_pointer_cast<ui::View>(shared_from_this()));
    }
    auto box = container();
    if (!box) {
        return;
    }
    // Set outside the animation block, so that the fade has 0.2 to start from.
    box->setAlpha(kStartAlpha);
    // The block holds the box itself, not this view, so it stays valid if the pop-up is removed
    // meanwhile.
    ui::View::animate(kShowDuration, [box] {
        box->setAlpha(1);
        box->setBackgroundColor(ColorExtension::initWithHex(kShownColor));
    });
}

void QuestionIntroduceView::cancelClick(ui::Control&) {
    removeFromSuperview();
}

void QuestionIntroduceView::testBtnClick(ui::Control&) {
    // The closure may release what holds this view; keep it for the call.
    const auto keep = shared_from_this();
    // Removed before the closure runs, so that whatever it presents is not covered by the pop-up.
    removeFromSuperview();
    if (testClosure) {
        // A copy is called, because the closure may replace or clear testClosure while it runs,
        // which would destroy the function being executed.
        const auto closure = testClosure;
        closure();
    }
}

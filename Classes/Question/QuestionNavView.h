#pragma once

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// What the quiz page hears from its navigation bar. Held weakly, so the page and its bar do not
// keep each other alive.
class QuestionNavDelegate {
public:
    virtual ~QuestionNavDelegate() = default;
    virtual void questionNavLeftClicked() = 0;
    virtual void questionNavRightClicked() = 0;
};

// The quiz page's bar: back on the left, home on the right, the quiz title between. Its content
// comes from the interface file "QuestionNavView". make() sizes it for the screen (75 points on a
// tall screen, 60 otherwise); the page decides where it is pinned. Main thread only.
class QuestionNavView : public ui::View, public ui::OutletHost {
public:
    static constexpr const char* kInterfaceFileName = "QuestionNavView";
    static constexpr double kTallHeight = 75;
    static constexpr double kShortHeight = 60;

    QuestionNavView() = default;
    explicit QuestionNavView(const gfx::Rect& frame) : View(frame) {}
    explicit QuestionNavView(ui::FromInterfaceFile) {}

    [[nodiscard]] static std::shared_ptr<QuestionNavView> make();
    static void buildInterfaceFile(ui::InterfaceFileBuilder& file);

    void awakeFromNib() override;
    void bindOutlets(ui::OutletBinder& binder) override;

    void onLeft(ui::Control& sender);
    void onRight(ui::Control& sender);

    [[nodiscard]] std::shared_ptr<QuestionNavDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QuestionNavDelegate> delegate) { delegate_ = std::move(delegate); }

    [[nodiscard]] std::shared_ptr<ui::Button> leftBtn() const { return leftBtn_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Button> rightBtn() const { return rightBtn_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> titleL() const { return titleL_.lock(); }

private:
    void loadContent();

    std::weak_ptr<ui::Button> leftBtn_;
    std::weak_ptr<ui::Button> rightBtn_;
    std::weak_ptr<ui::Label> titleL_;
    std::weak_ptr<QuestionNavDelegate> delegate_;
    bool loaded_ = false;
};

#pragma once

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

// The receiver of the result bar's taps, in the bar's order: like, share, save.
class PABottomDelegate {
public:
    virtual ~PABottomDelegate() = default;
    // The like button itself, so the receiver can mark it.
    virtual void likeClick(ui::Button& button) = 0;
    virtual void shareClick() = 0;
    virtual void saveClick() = 0;
};

// The bottom bar of the result pages: like, share and save side by side, each reporting its tap to
// the delegate; the bar keeps no state of its own (the delegate marks the like button). The host
// gives it its frame or constraints and its background. Main thread.
class PABottomView : public ui::View {
public:
    static constexpr const char* kLikeImageName = "result_like";
    static constexpr const char* kShareImageName = "result_share";
    static constexpr const char* kSaveImageName = "result_save";
    static constexpr double kButtonSide = 44;

    PABottomView();
    explicit PABottomView(const gfx::Rect& frame);

    [[nodiscard]] const std::shared_ptr<ui::Button>& likeButton() const { return likeButton_; }
    [[nodiscard]] const std::shared_ptr<ui::Button>& shareButton() const { return shareButton_; }
    [[nodiscard]] const std::shared_ptr<ui::Button>& saveButton() const { return saveButton_; }

    void likeClick(ui::Button& button);
    void shareClick();
    void saveClick();

    std::weak_ptr<PABottomDelegate> delegate;

private:
    void build();

    std::shared_ptr<ui::Button> likeButton_;
    std::shared_ptr<ui::Button> shareButton_;
    std::shared_ptr<ui::Button> saveButton_;
};

#pragma once

#include <memory>
#include <optional>

#include "Classes/RewardAd/RewardEnterView.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/View.h"

// Told by the lock overlay that a rewarded video was watched to the end. Held weakly.
class QuestionResultUnlockDelegate {
public:
    virtual ~QuestionResultUnlockDelegate() = default;
    virtual void onUnlockSuccess() = 0;
};

// The lock over a result that must be unlocked with a rewarded video: the full render behind a veil
// of its own interface file ("QuestionUnlockView"), and the advertising services' watch-a-video
// entry in its middle when their policy allows one now (asked once, when the lock is set). A video
// watched to the end tells the delegate; one closed early changes nothing. Only made by the result
// view's interface file. Main thread only.
class QuestionUnlockView : public ui::View {
public:
    static constexpr const char* kInterfaceFileName = "QuestionUnlockView";
    static constexpr float kEntryWidth = 255;
    static constexpr float kEntryHeight = 54;

    explicit QuestionUnlockView(ui::FromInterfaceFile) {}

    static void buildInterfaceFile(ui::InterfaceFileBuilder& file);

    void setLocked(bool locked);
    void setBackgroundImage(std::optional<gfx::Image> image);

    [[nodiscard]] std::shared_ptr<QuestionResultUnlockDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QuestionResultUnlockDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    // The entry, made on first use.
    [[nodiscard]] const std::shared_ptr<RewardEnterView>& unlockBtn();
    // Whether the entry was ever made (it is not for a result that is not locked).
    [[nodiscard]] bool hasUnlockBtn() const { return unlockBtn_ != nullptr; }
    [[nodiscard]] const std::shared_ptr<ui::ImageView>& imgv() const { return imgv_; }
    // The content loaded from the interface file, none while unlocked from the start.
    [[nodiscard]] const std::shared_ptr<ui::View>& lockContent() const { return content_; }

private:
    void layoutUnlockButton();
    std::shared_ptr<RewardEnterView> makeUnlockButton();

    std::weak_ptr<QuestionResultUnlockDelegate> delegate_;
    std::shared_ptr<RewardEnterView> unlockBtn_;
    std::shared_ptr<ui::ImageView> imgv_;
    std::shared_ptr<ui::View> content_;
};

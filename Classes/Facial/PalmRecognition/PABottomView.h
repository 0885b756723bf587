#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

// The receiver of the result bar's taps. Like, share and save every result screen has; changing the
// photo and downloading only some, so those two default to nothing.
class PABottomDelegate {
public:
    virtual ~PABottomDelegate() = default;
    // The like button itself, so the receiver can mark it.
    virtual void likeClick(ui::Button& button) = 0;
    virtual void shareClick() = 0;
    virtual void saveClick() = 0;
    virtual void changePhotoClick() {}
    virtual void downloadClick() {}
};

// The bottom bar of the result pages: its buttons side by side in equal columns, each reporting its
// tap to the delegate; the bar keeps no state of its own (the delegate marks the like button). By
// default it shows like, share and save; a screen shows the buttons it uses with setButtons. The
// host gives it its frame or constraints and its background. Main thread.
class PABottomView : public ui::View {
public:
    enum class Item { like, share, save, changePhoto, download };

    static constexpr const char* kLikeImageName = "result_like";
    static constexpr const char* kShareImageName = "result_share";
    static constexpr const char* kSaveImageName = "result_save";
    static constexpr const char* kChangePhotoImageName = "result_change_photo";
    static constexpr const char* kDownloadImageName = "result_download";
    static constexpr double kButtonSide = 44;

    PABottomView();
    explicit PABottomView(const gfx::Rect& frame);

    [[nodiscard]] const std::shared_ptr<ui::Button>& likeButton() const { return likeButton_; }
    [[nodiscard]] const std::shared_ptr<ui::Button>& shareButton() const { return shareButton_; }
    [[nodiscard]] const std::shared_ptr<ui::Button>& saveButton() const { return saveButton_; }
    [[nodiscard]] const std::shared_ptr<ui::Button>& changePhotoButton() const { return changePhotoButton_; }
    [[nodiscard]] const std::shared_ptr<ui::Button>& downloadButton() const { return downloadButton_; }
    [[nodiscard]] const std::vector<Item>& items() const { return items_; }

    // Shows these buttons, in this order; the others leave the bar.
    void setButtons(std::vector<Item> items);

    void likeClick(ui::Button& button);
    void shareClick();
    void saveClick();
    void changePhotoClick();
    void downloadClick();

    std::weak_ptr<PABottomDelegate> delegate;

private:
    void build();
    [[nodiscard]] const std::shared_ptr<ui::Button>& button(Item item) const;

    std::shared_ptr<ui::Button> likeButton_;
    std::shared_ptr<ui::Button> shareButton_;
    std::shared_ptr<ui::Button> saveButton_;
    std::shared_ptr<ui::Button> changePhotoButton_;
    std::shared_ptr<ui::Button> downloadButton_;
    std::vector<Item> items_;
};

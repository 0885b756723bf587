/*
 * A tile that lets the user add one parent's photo: a tap opens the camera screen, and the
 * finished picture comes back to the tile, which stores it, shows it and tells its delegate. The
 * content is built by one shared routine, whether the tile is made in code or loaded from its
 * interface file; only the way the parts reach the outlets differs. The tap and the returning
 * picture are linked by parentType in the shared BPResultHelper, written on the tap and read when
 * the picture arrives.
 */
#include "Classes/Facial/BabyPrediction/UI/BPSelectView.h"

#include <utility>

#include "Classes/Facial/BabyPrediction/UI/Widgets/BabyStyle.h"
#include "Classes/Facial/Camera/TakePhotoVC.h"
#include "Extensions/ViewExtension.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {

constexpr double kPromptSide = 36;

struct TileParts {
    std::shared_ptr<ui::ImageView> mask;
    std::shared_ptr<ui::ImageView> photo;
    std::shared_ptr<ui::View> prompt;
    std::shared_ptr<ui::Label> title;
    std::shared_ptr<ui::Button> tap;
};

// Makes the tile's parts with ui::make, as the interface file's builder does with its own make.
struct CodeFactory {
    template <typename T, typename... Args>
    std::shared_ptr<T> make(Args&&... args) {
        return ui::make<T>(std::forward<Args>(args)...);
    }
};

// The tile's content, back to front: the mask filling the tile, the round photo over it, the add
// prompt (a plus in the upper middle), the title under it and the tap area over everything. The tap
// area is the tile's own subview, so its action may call the tile directly.
template <typename Factory>
TileParts buildTile(BPSelectView& tile, Factory& file) {
    // The order must match the fields of TileParts: mask and photo have the same type, so swapping
    // them would still compile.
    TileParts parts{file.template make<ui::ImageView>(), file.template make<ui::ImageView>(),
                    file.template make<ui::View>(), file.template make<ui::Label>(),
                    file.template make<ui::Button>()};
    parts.mask->setContentMode(ui::ContentMode::scaleAspectFill);
    parts.photo->setContentMode(ui::ContentMode::scaleAspectFill);
    // Without clipping, the corner radius set in layoutSubviews would not cut the picture to a
    // circle.
    parts.photo->setClipsToBounds(true);
    auto plus = file.template make<ui::ImageView>(ui::imageNamed("bp_add_photo"));
    parts.prompt->addSubview(plus);
    parts.title->setFont(babystyle::font(babystyle::kBook, 15));
    parts.title->setTextColor(gfx::colors::white);
    parts.title->setTextAlignment(gfx::TextAlignment::center);
    // Later subviews lie on top, so the tap area has to stay last to receive touches over the
    // whole tile.
    for (const std::shared_ptr<ui::View>& part :
         {std::static_pointer_cast<ui::View>(parts.mask), std::static_pointer_cast<ui::View>(parts.photo),
          parts.prompt, std::static_pointer_cast<ui::View>(parts.title),
          std::static_pointer_cast<ui::View>(parts.tap)}) {
        tile.addSubview(part);
    }
    // The title is left out because it hangs below the plus instead of filling the tile.
    for (const std::shared_ptr<ui::View>& whole :
         {std::static_pointer_cast<ui::View>(parts.mask), std::static_pointer_cast<ui::View>(parts.photo),
          parts.prompt, std::static_pointer_cast<ui::View>(parts.tap)}) {
        whole->makeConstraints([&](ConstraintMaker& m) { m.edges().equalTo(tile); });
    }
    // In a tile 147 high the plus is centred at 73.5 - 12 = 61.5 and ends at 79.5, so the title
    // starts at 87.5.
    plus->makeConstraints([&](ConstraintMaker& m) {
        m.width().height().equalTo(kPromptSide);
        m.centerX().equalTo(*parts.prompt);
        m.centerY().equalTo(*parts.prompt).offset(-12);
    });
    parts.title->makeConstraints([&](ConstraintMaker& m) {
        m.left().right().equalTo(tile);
        m.top().equalTo(plus->bottom()).offset(8);
    });
    // A raw pointer, because an owning one would make tile and button keep each other alive, and
    // during the constructor no shared_ptr owns the tile yet.
    BPSelectView* owner = &tile;
    parts.tap->addAction([owner](ui::Control&) { owner->clickAddPic(); }, ui::ControlEvents::touchUpInside);
    tile.setClipsToBounds(false);
    return parts;
}

// The outlet names here must match those in bindOutlets, letter for letter.
void buildFile(ui::InterfaceFileBuilder& file) {
    auto tile = file.make<BPSelectView>();
    tile->setFrame({0, 0, 147, 147});
    const auto parts = buildTile(*tile, file);
    file.connect(tile, "maskV", std::shared_ptr<ui::View>(parts.mask));
    file.connect(tile, "parentIv", std::shared_ptr<ui::View>(parts.photo));
    file.connect(tile, "addPicView", parts.prompt);
    file.connect(tile, "titleL", std::shared_ptr<ui::View>(parts.title));
    file.addTopLevelObject(tile);
}

}  // namespace

// Adds no content, since buildFile runs buildTile on the new tile; building here as well would
// double the parts.
BPSelectView::BPSelectView(ui::FromInterfaceFile) {}

BPSelectView::BPSelectView() {
    CodeFactory factory;
    const auto parts = buildTile(*this, factory);
    maskV_ = parts.mask;
    parentIv_ = parts.photo;
    addPicView_ = parts.prompt;
    titleL_ = parts.title;
}

void BPSelectView::registerInterfaceFile() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::InterfaceFileRegistry::shared().add(kInterfaceFileName, buildFile);
}

// Registers the interface file on first use, so callers need no set-up before loading a tile.
std::shared_ptr<BPSelectView> BPSelectView::loadFromNib() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!ui::InterfaceFileRegistry::shared().contains(kInterfaceFileName)) {
        registerInterfaceFile();
    }
    return ui::InterfaceFile::loadFirst<BPSelectView>(kInterfaceFileName);
}

// The chain stops at the first call that returns true.
void BPSelectView::bindOutlets(ui::OutletBinder& binder) {
    binder.outlet("maskV", maskV_) || binder.outlet("parentIv", parentIv_) ||
        binder.outlet("addPicView", addPicView_) || binder.outlet("titleL", titleL_);
}

void BPSelectView::setTitle(const std::string& title) {
    if (auto label = titleL()) {
        label->setText(title);
    }
}

void BPSelectView::setMaskImage(const std::string& name) {
    if (auto mask = maskV()) {
        mask->setImage(ui::imageNamed(name));
    }
}

// The radius is worked out again on each layout pass because it depends on the width: 147 gives
// 73.5, a full circle as long as the photo is square.
void BPSelectView::layoutSubviews() {
    ui::View::layoutSubviews();
    if (auto photo = parentIv()) {
        ViewExtension::setCornerRadius(*photo, photo->bounds().width() / 2);
    }
}

// The camera gets its delegate and modes before the push. With no navigation controller on top
// nothing is pushed, yet the click events are still logged.
void BPSelectView::clickAddPic() {
    BPResultHelper::shared().parentType = type;
    auto camera = ui::make<TakePhotoVC>();
    camera->parentType = type;
    camera->delegate = std::dynamic_pointer_cast<TakePhotoViewControllerDelegate>(sharedView());
    camera->isAIBabyMode = true;
    camera->facialEnterType = facialEnterType;
    auto top = ui::Application::shared().topViewController();
    if (top && top->navigationController()) {
        top->navigationController()->pushViewController(camera, true);
    }
    FacialStaticsHelper::shared().logEvent("c000_baby_photo_cli", "1");
    if (isBabySimilarMode) {
        FacialStaticsHelper::shared().logEvent("c000_babysimilar_piccli", "camera");
    }
}

// The storage slot follows the shared parentType, with anything but mother going to the father's
// slot, while the delegate is given this tile's own type; clickAddPic sets both alike.
void BPSelectView::didFinishEditing(const gfx::Image& image, const std::shared_ptr<FaceInfoModel>& face) {
    auto& stored = BPResultHelper::shared();
    if (stored.parentType == ParentType::mother) {
        stored.motherImg = image;
    } else {
        stored.fatherImg = image;
    }
    if (auto photo = parentIv()) {
        photo->setImage(image);
    }
    if (auto prompt = addPicView()) {
        prompt->setHidden(true);
    }
    if (auto title = titleL()) {
        title->setHidden(true);
    }
    // Told last, so the stored picture and the tile are already up to date when the owner reacts.
    if (auto owner = delegate.lock()) {
        owner->didSelectParent(type, face);
    }
}

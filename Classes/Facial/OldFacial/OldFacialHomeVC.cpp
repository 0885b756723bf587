/*
 * Puts a single start button on the screen and carries the feature on from there: a tap pushes the
 * camera screen with this controller as its delegate, and the finished photo comes back through
 * didFinishEditing, which pushes the edit screen. The entry type held here is handed to both
 * screens, so it has to be set before the tap. Without a navigation controller, neither screen is
 * opened.
 */
#include "Classes/Facial/OldFacial/OldFacialHomeVC.h"

#include "Classes/Facial/Camera/TakePhotoVC.h"
#include "Classes/Facial/Common/FaceInfoModel.h"
#include "Classes/Facial/OldFacial/OldFacialEditVC.h"
#include "core/AppSettings.h"
#include "platform/ui/NavigationController.h"

namespace {

constexpr double kButtonWidth = 234;
constexpr double kButtonHeight = 49.5;

}  // namespace

void OldFacialHomeVC::viewDidLoad() {
    setTitle(localizedString("OldFaical_HomeVC_Title"));
    const auto root = view();
    root->setBackgroundColor(gfx::Color::gray(1));
    auto button = ui::make<ui::Button>();
    button->setTitle(localizedString("Polygraph_Nav_Start"));
    button->setTitleColor(gfx::Color::gray(1));
    button->setBackgroundColor(gfx::Color::fromRGBValue(0x7B61FF));
    const auto bounds = root->bounds();
    // Centred across and 80 points clear of the bottom edge: in a 390 by 844 view the origin is
    // (390 - 234) / 2 = 78 and 844 - 49.5 - 80 = 714.5.
    button->setFrame({(bounds.size.width - kButtonWidth) / 2, bounds.size.height - kButtonHeight - 80,
                      kButtonWidth, kButtonHeight});
    // The action holds the controller weakly: the button sits in this controller's own view, so a
    // strong pointer would tie the two into a cycle.
    button->addAction(
        [weak = std::weak_ptr(std::static_pointer_cast<OldFacialHomeVC>(sharedController()))](ui::Control&) {
            if (const auto me = weak.lock()) {
                me->startClick();
            }
        },
        ui::ControlEvents::touchUpInside);
    root->addSubview(button);
    startButton_ = button;
}

void OldFacialHomeVC::startClick() {
    auto* navigation = navigationController();
    if (!navigation) {
        return;
    }
    auto camera = ui::make<TakePhotoVC>();
    camera->isOldFacialMode = true;
    camera->facialEnterType = facialEnterType;
    camera->delegate = std::static_pointer_cast<OldFacialHomeVC>(sharedController());
    navigation->pushViewController(camera, true);
}

void OldFacialHomeVC::backClick() {
    if (auto* navigation = navigationController()) {
        navigation->popViewController(true);
    }
}

void OldFacialHomeVC::didFinishEditing(const gfx::Image& image, const std::shared_ptr<FaceInfoModel>& face) {
    // Kept before the navigation check, so the getters return the latest edit even when no screen
    // can be pushed.
    editedImage_ = image;
    editedFace_ = face;
    auto* navigation = navigationController();
    if (!navigation) {
        return;
    }
    // Pushed before the photo edit screen returns: with this screen as the feature on the stack, the
    // photo edit screen stays below the edit screen instead of popping back here.
    auto edit = ui::make<OldFacialEditVC>();
    edit->facialEnterType = facialEnterType;
    edit->sourceImage = image;
    edit->srcImageModel = face;
    // The face may be null; the edit screen then gets the image without a URL being set.
    if (face) {
        edit->srcImageUrl = face->imageURL();
    }
    navigation->pushViewController(edit, true);
}

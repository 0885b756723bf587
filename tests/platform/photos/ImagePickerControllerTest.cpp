/*
 * Presents the image picker in a headless window over a library of two pictures, taps it and
 * checks what its delegate hears. SetUp writes the files and their index before the picker exists,
 * then presents it; each test taps a cell or the cancel button, calls settle() and reads the
 * answers the delegate recorded. The settle() between tap and check matters, because the tests
 * count on no answer arriving during the tap itself.
 */
#include "platform/photos/ImagePickerController.h"

#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Make.h"
#include "tests/support/photos/PhotosTestSupport.h"
#include "tests/support/ui/UiTestSupport.h"

namespace {

using namespace photos;
using namespace photostest;

// Keeps copies of the answers in arrival order. It dismisses nothing, so closing the picker is
// left to the fixture's TearDown.
class RecordingDelegate : public ImagePickerControllerDelegate {
public:
    void imagePickerController(ImagePickerController&, const ImagePickerMediaInfo& info) override {
        picked.push_back(info);
    }
    void imagePickerControllerDidCancel(ImagePickerController&) override { ++cancels; }

    std::vector<ImagePickerMediaInfo> picked;
    int cancels = 0;
};

class ImagePickerControllerTest : public testsupport::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        setPhotoStatus(sys::AuthorizationStatus::authorized);
        // The two pictures differ in colour, orientation and date, so a mix-up shows in the
        // rendering, in the pixel size and in the order. Dates 100 and 200 put new.png at item 0
        // and old.png at item 1.
        writePicture("old.png", 300, 200, gfx::colors::red);
        writePicture("new.png", 200, 300, gfx::colors::blue);
        writeIndex({{"old.png", 100}, {"new.png", 200}});
        host = std::make_unique<shell::HeadlessHost>();
        presenter = ui::make<ui::ViewController>();
        host->window().setRootViewController(presenter);
        picker = ui::make<ImagePickerController>();
        picker->setDelegate(delegate);
        presenter->presentViewController(picker, false);
        settle();
    }
    void TearDown() override {
        // Dismissal comes first and is settled while the host still exists to pump it; picker and
        // host are released before the base class tears down.
        presenter->dismissViewController(false);
        settle();
        picker.reset();
        host.reset();
        ScreenTest::TearDown();
    }
    void settle() {
        // Pumps on both sides of the idle run: work finished there can change the screen again,
        // and the second pump lets the host take that up.
        host->pump();
        testsupport::runUntilIdle();
        host->pump();
    }
    std::shared_ptr<ui::CollectionViewCell> cell(int item) {
        return picker->collectionView()->cellForItem(ui::IndexPath::forItem(item, 0));
    }

    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<ui::ViewController> presenter;
    std::shared_ptr<ImagePickerController> picker;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(ImagePickerControllerTest, ATappedPhotoAnswersWithItsFullSizePicture) {
    ASSERT_EQ(picker->collectionView()->numberOfItemsInSection(0), 2);
    ASSERT_TRUE(cell(0));
    // The thumbnails are drawn: newest first, the blue one, then the red one.
    const auto screen = host->renderFromScratch(1);
    for (auto [item, colour] : {std::pair{0, gfx::colors::blue}, std::pair{1, gfx::colors::red}}) {
        // Converting to a null view gives window coordinates, which is what the rendered screen is
        // sampled in.
        const gfx::Rect frame = cell(item)->convertRect(cell(item)->bounds(), nullptr);
        EXPECT_TRUE(uitest::colorIs(screen, int(frame.midX()), int(frame.midY()), colour.toRGBA8())) << item;
    }
    ASSERT_TRUE(host->tap(*cell(0)));
    settle();
    ASSERT_EQ(delegate->picked.size(), 1u);
    const auto image = delegate->picked[0].image(UIImagePickerControllerOriginalImage);
    ASSERT_TRUE(image);
    // Newest first: the blue portrait, at its own size.
    EXPECT_EQ(image->pixelWidth(), 200);
    EXPECT_EQ(image->pixelHeight(), 300);
    EXPECT_EQ(delegate->picked[0].text(UIImagePickerControllerPHAsset), "ID-new.png");
    EXPECT_EQ(delegate->cancels, 0);
}

TEST_F(ImagePickerControllerTest, AnUnreadablePhotoAnswersWithoutAPicture) {
    // Damaged in place: still an asset of the grid, but no picture can be read from it.
    ASSERT_TRUE(
        foundation::FileManager::writeAtomically(libraryFolder() / "old.png", std::string("damaged")));
    PhotoLibrary::shared()->synchronizeWithFolder();
    settle();
    ASSERT_EQ(picker->collectionView()->numberOfItemsInSection(0), 2);
    // Item 1 is old.png, the damaged one. The delegate must still get its one answer, with the
    // identifier but no image.
    ASSERT_TRUE(host->tap(*cell(1)));
    settle();
    ASSERT_EQ(delegate->picked.size(), 1u);
    EXPECT_FALSE(delegate->picked[0].image(UIImagePickerControllerOriginalImage));
    EXPECT_EQ(delegate->picked[0].text(UIImagePickerControllerPHAsset), "ID-old.png");
}

TEST_F(ImagePickerControllerTest, CancelAnswersAndTheGridFollowsTheLibrary) {
    ASSERT_TRUE(host->tap(*picker->cancelButton()));
    settle();
    EXPECT_EQ(delegate->cancels, 1);
    EXPECT_TRUE(delegate->picked.empty());

    // The grid is still read after the cancel: one asset saved to the library takes it from 2
    // items to 3 without presenting the picker again.
    ASSERT_TRUE(performAndWait([] {
                    AssetChangeRequest::creationRequestForAssetFromImage(
                        *gfx::Image::filled(gfx::colors::green, {9, 9}));
                }).success);
    settle();
    EXPECT_EQ(picker->collectionView()->numberOfItemsInSection(0), 3);
}

}  // namespace

// Saving result images: the documents copy and the library asset, the permission paths in front of
// them, and the standalone saver's identifier.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Photo/AlbumHelper.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/photos/Asset.h"
#include "tests/Classes/Photo/PhotoTestFixture.h"

namespace {

using sys::AuthorizationStatus;

// The 40 by 30 size is what the save test reads back from the decoded copy, so the two have to
// change together.
gfx::Image picture(gfx::Color color = gfx::colors::red) {
    return *gfx::Image::filled(color, {40, 30});
}

// Counts what a fetch with default options can see. The permission test switches the status to
// authorized before calling it, so that the count does not depend on the status under test.
std::size_t libraryCount() {
    return photos::Asset::fetchAssetsWithOptions().count();
}

class AlbumHelperSaveTest : public phototest::PhotoScreenTest {
protected:
    // The base fixture goes first, because the helper is built on the screen it provides.
    void SetUp() override {
        PhotoScreenTest::SetUp();
        helper = AlbumHelper::make(screen);
    }
    // Collects the answers in a vector, so that no answer, one answer and a repeated one can be
    // told apart. The callback holds a reference to this local, so settle() has to let the save
    // finish before the function returns.
    std::vector<bool> save(const std::string& name) {
        std::vector<bool> answers;
        helper->saveImageToAlbum(picture(), name, [&answers](bool saved) { answers.push_back(saved); });
        settle();
        return answers;
    }
    std::shared_ptr<AlbumHelper> helper;
};

// The library and the documents folder behave differently for a repeated name: the library gains a
// photo with each save, while the folder keeps one file per name. An empty name is allowed and
// leaves just the extension as the file name.
TEST_F(AlbumHelperSaveTest, EachSaveAddsAPhotoAndReplacesTheCopyOfItsName) {
    struct Case {
        std::string name;
        std::string file;
    };
    const Case cases[] = {
        {"", ".jpeg"}, {"screenShot", "screenShot.jpeg"}, {"1767200000000", "1767200000000.jpeg"}};
    // Runs on across the cases, since the library is not emptied between them: 2, 4, then 6
    // photos.
    std::size_t photos = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(save(c.name), std::vector<bool>{true});
        EXPECT_EQ(save(c.name), std::vector<bool>{true});
        photos += 2;
        EXPECT_EQ(libraryCount(), photos);
        const auto copy = foundation::FileManager::documentsDirectory() / c.file;
        EXPECT_EQ(AlbumHelper::documentsCopyPath(c.name), copy);
        const auto bytes = foundation::FileManager::readFile(copy);
        // Has to stop the test here, because the next line dereferences the optional. The same
        // goes for the decoded image below.
        ASSERT_TRUE(bytes);
        const auto decoded = gfx::Image::decode(*bytes);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->pixelWidth(), 40);
        EXPECT_EQ(decoded->pixelHeight(), 30);
    }
    // Six saves under three names must leave three files. Listing the folder also catches a stray
    // copy under an unexpected name, which looking up the expected paths would miss.
    std::vector<std::string> files;
    for (const auto& entry :
         std::filesystem::directory_iterator(foundation::FileManager::documentsDirectory())) {
        if (entry.path().filename().string().ends_with(".jpeg")) {
            files.push_back(entry.path().filename().string());
        }
    }
    // Directory iteration has no fixed order. Sorted by character code, the dot comes before the
    // digits and the digits before the letters.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{".jpeg", "1767200000000.jpeg", "screenShot.jpeg"}));
}

// The answer covers the copy as well as the library, so false does not mean that no photo was
// added.
TEST_F(AlbumHelperSaveTest, AnUnwritableCopyStillAddsThePhotoAndReportsFalse) {
    // A file where the documents folder should be: the copy cannot be written.
    const auto documents = foundation::FileManager::homeDirectory() / "Documents";
    // The folder has to go first, as a file cannot be created on a path that a directory holds.
    ASSERT_TRUE(foundation::FileManager::removeItem(documents));
    // The stream is a temporary, closed at the end of this statement, so the file is in place for
    // the check that follows.
    std::ofstream(documents) << "x";
    ASSERT_TRUE(std::filesystem::is_regular_file(documents));
    EXPECT_EQ(save("screenShot"), std::vector<bool>{false});
    EXPECT_EQ(libraryCount(), 1u);
}

// The outcome depends on the system status and on the stored flag together. Only an undecided
// status with the flag unset leads to the prompt; the same status with the flag set goes to the
// alert, as denied does with or without it. Restricted and limited give neither an alert nor an
// answer.
TEST_F(AlbumHelperSaveTest, PermissionDecidesBetweenThePromptTheAlertAndSilence) {
    struct Case {
        const char* what;
        AuthorizationStatus status;
        // Whether kFirstTimeOpenAlbumKey is already set when the save starts.
        bool askedBefore;
        std::optional<AuthorizationStatus> promptAnswer;  // none: no prompt expected
        // Empty means the callback must not run at all, which is different from a single false.
        std::vector<bool> answers;
        bool alert;
        // Photos added by this row alone, not the library's total.
        std::size_t photos;
    };
    const Case cases[] = {
        {"first save, granted",
         AuthorizationStatus::notDetermined,
         false,
         AuthorizationStatus::authorized,
         {true},
         false,
         1},
        {"first save, refused",
         AuthorizationStatus::notDetermined,
         false,
         AuthorizationStatus::denied,
         {},
         true,
         0},
        {"refused before", AuthorizationStatus::denied, true, std::nullopt, {}, true, 0},
        {"asked before, not decided", AuthorizationStatus::notDetermined, true, std::nullopt, {}, true, 0},
        {"denied, never asked here", AuthorizationStatus::denied, false, std::nullopt, {}, true, 0},
        {"restricted: no answer", AuthorizationStatus::restricted, false, std::nullopt, {}, false, 0},
        {"limited: no answer", AuthorizationStatus::limited, false, std::nullopt, {}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        photostest::setPhotoStatus(c.status);
        auto& defaults = foundation::UserDefaults::standard();
        // The previous row leaves the flag set, so it is cleared before this row's own value is
        // applied.
        defaults.removeObjectForKey(AlbumHelper::kFirstTimeOpenAlbumKey);
        if (c.askedBefore) {
            defaults.set(AlbumHelper::kFirstTimeOpenAlbumKey, true);
        }
        // The prompt count adds up over the rows, so each row compares against its own starting
        // value.
        const int promptsBefore = sys::Permissions::shared().promptCount(sys::PermissionKind::photoLibrary);
        // Counting needs the authorized status, and the lambda leaves that status behind. The
        // row's status therefore has to be set again right after it, or every row would run as
        // authorized.
        const std::size_t photosBefore = [] {
            photostest::setPhotoStatus(AuthorizationStatus::authorized);
            return libraryCount();
        }();
        photostest::setPhotoStatus(c.status);

        std::vector<bool> answers;
        helper->saveImageToAlbum(picture(), "", [&answers](bool saved) { answers.push_back(saved); });
        settle();
        // The settle() above lets the save reach its prompt, as there must be one to answer. The
        // one after the answer lets the save go on or the alert appear.
        if (c.promptAnswer) {
            ASSERT_TRUE(sys::Permissions::shared().answerPrompt(*c.promptAnswer));
            settle();
        }
        EXPECT_EQ(sys::Permissions::shared().promptCount(sys::PermissionKind::photoLibrary) - promptsBefore,
                  c.promptAnswer ? 1 : 0);
        EXPECT_EQ(answers, c.answers);
        // The flag ends up set in every row, even where no prompt was shown.
        EXPECT_TRUE(defaults.boolForKey(AlbumHelper::kFirstTimeOpenAlbumKey));
        EXPECT_EQ(bool(presentedAlert()), c.alert);
        // An alert left on screen would be found by the next row and counted as its own.
        if (presentedAlert()) {
            screen->dismissViewController(false);
            settle();
        }
        photostest::setPhotoStatus(AuthorizationStatus::authorized);
        EXPECT_EQ(libraryCount() - photosBefore, c.photos);
    }
}

// With access denied and the flag set, each save goes straight to the alert. Showing it stores one
// event and choosing an action stores another.
TEST_F(AlbumHelperSaveTest, TheSettingsAlertSendsItsEvents) {
    photostest::setPhotoStatus(AuthorizationStatus::denied);
    foundation::UserDefaults::standard().set(AlbumHelper::kFirstTimeOpenAlbumKey, true);
    // The order matters for the expected events: the first pass takes action 0 and the second
    // action 1, which gives the last field of the c000 rows as "2" and then "1".
    for (const bool settings : {false, true}) {
        helper->saveImageToAlbum(picture(), "", [](bool) { ADD_FAILURE() << "a refusal completes nothing"; });
        settle(0.5);
        auto alert = presentedAlert();
        ASSERT_TRUE(alert);
        ASSERT_EQ(alert->actions().size(), 2u);
        alert->chooseAction(alert->actions()[settings ? 1 : 0]);
        settle(0.7);
    }
    EXPECT_EQ(phototest::storedEvents("f000_sys_guide"),
              (std::vector<std::vector<std::string>>{{"f000_sys_guide", "2", "2", ""},
                                                     {"f000_sys_guide", "2", "2", ""}}));
    EXPECT_EQ(phototest::storedEvents("c000_sys_guide"),
              (std::vector<std::vector<std::string>>{{"c000_sys_guide", "1", "2", "2"},
                                                     {"c000_sys_guide", "1", "2", "1"}}));
}

// Covers three calls: no image, which never reaches the callback; a success, which brings an
// identifier and no error; and a refusal, which brings an error and no identifier.
TEST_F(AlbumHelperSaveTest, TheStandaloneSaverReportsTheNewIdentifier) {
    bool called = false;
    PhotoSaveHelper::savePhotoToSysPhotos(std::nullopt, [&](auto, auto) { called = true; });
    settle();
    EXPECT_FALSE(called);
    EXPECT_EQ(libraryCount(), 0u);

    std::optional<std::string> identifier;
    std::optional<photos::PhotosError> error;
    PhotoSaveHelper::savePhotoToSysPhotos(picture(), [&](auto id, auto e) {
        called = true;
        identifier = id;
        error = e;
    });
    settle();
    ASSERT_TRUE(called);
    EXPECT_FALSE(error);
    const auto all = photos::Asset::fetchAssetsWithOptions();
    ASSERT_EQ(all.count(), 1u);
    // An empty optional never equals a string, so this also proves that an identifier arrived.
    EXPECT_EQ(identifier, all.objectAtIndex(0).localIdentifier());

    // Without permission the library refuses and the error comes through.
    photostest::setPhotoStatus(AuthorizationStatus::denied);
    // Reset so that the assertion below speaks for this call. The identifier still holds the last
    // call's value, so finding it empty later shows that the callback cleared it.
    called = false;
    PhotoSaveHelper::savePhotoToSysPhotos(picture(), [&](auto id, auto e) {
        called = true;
        identifier = id;
        error = e;
    });
    settle();
    ASSERT_TRUE(called);
    EXPECT_FALSE(identifier);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, photos::PhotosError::Code::accessUserDenied);
}

}  // namespace

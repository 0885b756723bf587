#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/foundation/FileManager.h"
#include "platform/graphics/Image.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/system/Permissions.h"
#include "tests/support/Idle.h"
#include "tests/support/TestEnvironment.h"

namespace photostest {

inline std::filesystem::path libraryFolder() {
    return foundation::FileManager::homeDirectory() / "Photos";
}

// A canvas-drawn picture of one colour, written as PNG at `relative` under the library folder.
inline void writePicture(const std::filesystem::path& relative,
                         int width = 40,
                         int height = 30,
                         gfx::Color color = gfx::colors::red) {
    const auto image = gfx::Image::filled(color, {double(width), double(height)});
    ASSERT_TRUE(image);
    const auto bytes = image->encodePNG();
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(foundation::FileManager::writeAtomically(libraryFolder() / relative, *bytes));
}

// One of the Debian test photos (testsupport::testPhotoPath) copied to `relative` under the library.
inline void copyTestPhoto(const std::filesystem::path& photo, const std::filesystem::path& relative) {
    const auto bytes = foundation::FileManager::readFile(testsupport::testPhotoPath(photo));
    ASSERT_TRUE(bytes) << photo;
    ASSERT_TRUE(foundation::FileManager::writeAtomically(libraryFolder() / relative, *bytes));
}

// An index that gives the files their identifiers ("ID-" and the path), dates and flags before the
// library reads them; written before the first use of the library in a case.
struct IndexEntry {
    std::string path;
    double date = 0;
    bool favorite = false;
    bool cloud = false;
};
inline void writeIndex(const std::vector<IndexEntry>& entries) {
    nlohmann::json assets = nlohmann::json::object();
    for (const auto& e : entries) {
        assets[e.path] = {{"localIdentifier", "ID-" + e.path},
                          {"creationDate", e.date},
                          {"favorite", e.favorite},
                          {"cloud", e.cloud}};
    }
    ASSERT_TRUE(foundation::FileManager::writeAtomically(libraryFolder() / "index.json",
                                                         nlohmann::json{{"assets", assets}}.dump()));
}

inline void setPhotoStatus(sys::AuthorizationStatus status) {
    sys::Permissions::shared().setStatus(sys::PermissionKind::photoLibrary, status);
}

struct ChangeOutcome {
    bool called = false;
    bool success = false;
    std::optional<photos::PhotosError> error;
};

// Runs performChanges and waits for its completion.
inline ChangeOutcome performAndWait(std::function<void()> changes) {
    auto outcome = std::make_shared<ChangeOutcome>();
    photos::PhotoLibrary::shared()->performChanges(std::move(changes),
                                                   [outcome](bool success, const auto& error) {
                                                       outcome->called = true;
                                                       outcome->success = success;
                                                       outcome->error = error;
                                                   });
    testsupport::runUntilIdle();
    return *outcome;
}

// Keeps every change it hears.
class RecordingObserver : public photos::PhotoLibraryChangeObserver {
public:
    void photoLibraryDidChange(const photos::PhotoLibraryChange& change) override {
        changes.push_back(change);
    }
    std::vector<photos::PhotoLibraryChange> changes;
};

// The library under the usual fixture, with full photo access.
class PhotosTest : public testsupport::AppTest {
protected:
    void SetUp() override { setPhotoStatus(sys::AuthorizationStatus::authorized); }
};

inline std::vector<std::string> identifiers(const photos::FetchResult<photos::Asset>& result) {
    std::vector<std::string> ids;
    for (const auto& asset : result) {
        ids.push_back(asset.localIdentifier());
    }
    return ids;
}

}  // namespace photostest

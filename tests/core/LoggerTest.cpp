/*
 * Checks that Logger::saveDebugImage keeps only the newest image in the documents directory, and
 * that names which aren't plain file names write nothing. NDEBUG selects either the two debug
 * tests or the one release test, so no single build runs all three. The TempHome is created before
 * a path is asked for or an image is saved.
 */
#include "core/Logger.h"

#include <gtest/gtest.h>

#include "platform/foundation/FileManager.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/graphics/PixelProbe.h"

using foundation::FileManager;

#ifndef NDEBUG

TEST(Logger, SaveDebugImageLeavesTheLastFrameUnderItsName) {
    testsupport::TempHome home;
    const auto path = FileManager::documentsDirectory() / "best_buffer_image";
    Logger::saveDebugImage(*gfx::Image::filled(gfx::Color::rgb(1, 0, 0), {8, 8}), "best_buffer_image");
    Logger::saveDebugImage(*gfx::Image::filled(gfx::Color::rgb(0, 0, 1), {8, 8}), "best_buffer_image");

    const auto saved = gfx::Image::fromFile(path);
    ASSERT_TRUE(saved) << "a JPEG under the exact name, no extension added";
    // Pixel (4, 4) lies inside the 8 by 8 image, and the tolerance of 6 allows for JPEG's lossy
    // colours. A red pixel here would mean that the first image had survived the second save.
    EXPECT_TRUE(gfx::testing::pixelNear(*saved, 4, 4, gfx::testing::kBlue, 6)) << "the second frame";
    const auto files = FileManager::contentsOfDirectory(FileManager::documentsDirectory());
    ASSERT_TRUE(files);
    EXPECT_EQ(files->size(), 1u) << "no temporary file left beside it";
}

TEST(Logger, SaveDebugImageWritesOnlyPlainNamesInsideDocuments) {
    testsupport::TempHome home;
    const auto image = *gfx::Image::filled(gfx::Color::rgb(1, 0, 0), {4, 4});
    // The names cover an empty name, the directory itself, its parent, a path that climbs out and
    // a path into a subdirectory.
    for (const char* name : {"", ".", "..", "../outside", "a/b"}) {
        Logger::saveDebugImage(image, name);
    }
    EXPECT_FALSE(FileManager::fileExists(FileManager::homeDirectory() / "outside"));
    const auto files = FileManager::contentsOfDirectory(FileManager::documentsDirectory());
    // No listing at all counts as success too, since the directory need not exist when nothing has
    // been written.
    EXPECT_TRUE(!files || files->empty());
}

#else

TEST(Logger, SaveDebugImageWritesNothingInARelease) {
    testsupport::TempHome home;
    Logger::saveDebugImage(*gfx::Image::filled(gfx::Color::rgb(1, 0, 0), {4, 4}), "best_buffer_image");
    EXPECT_FALSE(FileManager::fileExists(FileManager::documentsDirectory() / "best_buffer_image"));
}

#endif

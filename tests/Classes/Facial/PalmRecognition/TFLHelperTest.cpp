/*
 * Checks each stage around the palm line model by itself: cropping and scaling a buffer to the
 * model grid, normalising its bytes, running the model, and turning the output into three planes,
 * a direction and polylines. Most stages are static functions on plain arrays, so the tests set a
 * few cells by hand and compare the results. The crop depends on the device's screen size, which
 * has to be set before setCropTop. The last tests load real model bytes and run whole pictures
 * through the helper.
 */
#include "Classes/Facial/PalmRecognition/TFLHelper.h"

#include <gtest/gtest.h>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/tflite/ModelWriter.h"
#include "tests/support/TestEnvironment.h"
#include "tools/palmmodel/PalmModel.h"
#include "tools/palmmodel/SyntheticPalm.h"

namespace {

constexpr int kSide = TFLHelper::kSide;

// Planes are stored row by row, so cell (5, 9) is 5 * 192 + 9 = 969. The row comes first here,
// while the points of a polyline hold the column as x.
std::size_t at(int row, int column) {
    return static_cast<std::size_t>(row) * kSide + column;
}

// Changes the facts of the current device, which the helper reads to work out its crop, so call it
// before setCropTop.
void setScreen(double width, double height) {
    foundation::DeviceInfo::current().update([&](foundation::DeviceFacts& facts) {
        facts.screenWidth = width;
        facts.screenHeight = height;
    });
}

TEST(TFLHelper, NormalisesBGRAIntoRGBFromMinusOneToOne) {
    std::vector<std::uint8_t> frame(TFLHelper::kPlaneSize * 4, 0);
    // Bytes are in the order blue, green, red, alpha. Each maps to byte / 127.5 - 1: red 255 gives
    // 1, green 128 gives 0.00392 and blue 0 gives -1. The 7 in alpha must not show up in the three
    // output floats.
    const std::uint8_t pixel[4] = {0, 128, 255, 7};
    std::copy(std::begin(pixel), std::end(pixel), frame.begin() + 4 * at(5, 9));
    std::vector<float> normalized(TFLHelper::kPlaneSize * 3);
    TFLHelper::normalizeBuffer(frame.data(), normalized.data());
    const float* rgb = &normalized[at(5, 9) * 3];
    EXPECT_FLOAT_EQ(rgb[0], 1.0f);
    EXPECT_NEAR(rgb[1], 0.00392f, 1e-5);
    EXPECT_FLOAT_EQ(rgb[2], -1.0f);
    EXPECT_FLOAT_EQ(normalized[0], -1.0f);
}

TEST(TFLHelper, CropsTheScanAreaOfTheScreenOutOfTheBuffer) {
    testsupport::TempHome home;
    struct Case {
        double screenWidth, screenHeight, top, ratio;
        gfx::Rect crop;
        double scaleX, scaleY;
    };
    // The scale is the smaller of buffer width / screen width and buffer height / screen height.
    // First case: 1920 / 812 = 2.3645, so the crop is 375 * 2.3645 = 886.70 wide, starts at 1080 -
    // 886.70 = 193.30 and at 89 * 2.3645 = 210.44, and is 1.2 times as high as wide. Third case:
    // 1080 / 768 = 1.40625 leaves 480 spare rows, all cut at the top, so the crop starts at 480 +
    // 140.625 = 620.625.
    const Case cases[] = {
        // The buffer is taller than the screen: cut at the left, the top offset scaled.
        {375, 812, 89, 1.2, {193.3005, 210.4433, 886.6995, 1064.0394}, 4.61823, 5.54187},
        {375, 667, 65, 1.0, {0.5397, 187.1064, 1079.4603, 1079.4603}, 5.62219, 5.62219},
        // A tablet's screen: the crop runs past the buffer's bottom.
        {768, 1024, 100, 1.5, {0, 620.625, 1080, 1620}, 5.625, 8.4375},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screenHeight);
        setScreen(c.screenWidth, c.screenHeight);
        TFLHelper helper;
        helper.setCropTop(c.top, c.ratio, {1080, 1920});
        EXPECT_NEAR(helper.cropRect().origin.x, c.crop.origin.x, 1e-3);
        EXPECT_NEAR(helper.cropRect().origin.y, c.crop.origin.y, 1e-3);
        EXPECT_NEAR(helper.cropRect().size.width, c.crop.size.width, 1e-3);
        EXPECT_NEAR(helper.cropRect().size.height, c.crop.size.height, 1e-3);
        // The model grid's corners land on the crop's.
        const auto transform = helper.reverseTransform();
        EXPECT_NEAR(transform.a, c.scaleX, 1e-4);
        EXPECT_NEAR(transform.d, c.scaleY, 1e-4);
        // The far corner checks scale and offset together: 192 * 4.61823 + 193.3005 gives 1080,
        // the buffer's right edge in the first case.
        const auto far = transform.apply(gfx::Point{192, 192});
        EXPECT_NEAR(far.x, c.crop.origin.x + c.crop.size.width, 1e-3);
        EXPECT_NEAR(far.y, c.crop.origin.y + c.crop.size.height, 1e-3);
    }
}

TEST(TFLHelper, CropPastTheBufferReadsAsBlack) {
    testsupport::TempHome home;
    setScreen(768, 1024);
    TFLHelper helper;
    helper.setCropTop(100, 1.5, {1080, 1920});
    auto buffer = gfx::PixelBuffer::create(1080, 1920, gfx::PixelFormat::bgra32);
    ASSERT_TRUE(buffer.has_value());
    std::fill(buffer->data(), buffer->data() + buffer->byteCount(), 255);
    // Filled with 1, which is neither the white of the buffer nor the black expected past its end,
    // so a byte that was never written fails the checks.
    std::vector<std::uint8_t> out(TFLHelper::kPlaneSize * 4, 1);
    helper.kcxfScalePixelBuffer(*buffer, out.data());
    // The buffer ends 1299.375 crop rows down, at output row 154.
    EXPECT_EQ(out[4 * at(0, 0)], 255);
    // One output row covers 1620 / 192 = 8.4375 buffer rows and 1299.375 / 8.4375 = 154, so rows
    // 153 and 155 lie on either side of the edge. The edge row itself is not checked.
    EXPECT_EQ(out[4 * at(153, 100) + 2], 255);
    EXPECT_EQ(out[4 * at(155, 100) + 2], 0);
    EXPECT_EQ(out[4 * at(191, 191) + 1], 0);
}

TEST(TFLHelper, ComponentFilterKeepsTheLargestComponent) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::size_t, float>> cells;
        std::vector<std::pair<std::size_t, float>> expected;  // every other cell must be 0
    };
    // A cell belongs to a component when its value is above 0.2, and touching at a corner is
    // enough to join. Smaller components are set to 0, while cells at or below the limit are not
    // changed. In the second case the 0.2 cell cuts the single 0.9 on its left from the pair on
    // its right, so the pair wins.
    std::vector<Case> cases = {
        {"diagonal neighbours join",
         {{at(0, 0), 0.9f}, {at(1, 1), 0.3f}, {at(2, 2), 0.9f}, {at(10, 10), 0.9f}, {at(10, 11), 0.9f}},
         {{at(0, 0), 0.9f}, {at(1, 1), 0.3f}, {at(2, 2), 0.9f}}},
        {"exactly 0.2 is no part of a component and keeps its value",
         {{at(5, 5), 0.9f}, {at(5, 6), 0.2f}, {at(5, 7), 0.9f}, {at(5, 8), 0.9f}},
         {{at(5, 6), 0.2f}, {at(5, 7), 0.9f}, {at(5, 8), 0.9f}}},
        {"of two equal components the first in row-major order stays",
         {{at(9, 100), 0.6f}, {at(10, 100), 0.6f}, {at(3, 150), 0.7f}, {at(3, 151), 0.7f}},
         {{at(3, 150), 0.7f}, {at(3, 151), 0.7f}}},
        {"an empty plane stays as it is", {{at(7, 7), 0.1f}}, {{at(7, 7), 0.1f}}},
    };
    // 300 single cells, then the largest component: labels past 255 must stay apart.
    Case many{"more than 255 components", {}, {}};
    // Every second row and column is used, so no two cells touch even at a corner and each is a
    // component of its own. They fill rows 0 to 6, far from the pair at row 100.
    for (int i = 0; i < 300; ++i) {
        many.cells.push_back({at(2 * (i / 90), 2 * (i % 90)), 0.9f});
    }
    many.cells.push_back({at(100, 50), 0.9f});
    many.cells.push_back({at(100, 51), 0.9f});
    many.expected = {{at(100, 50), 0.9f}, {at(100, 51), 0.9f}};
    cases.push_back(many);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> plane(TFLHelper::kPlaneSize, 0.0f);
        for (const auto& [index, value] : c.cells) {
            plane[index] = value;
        }
        TFLHelper::denoisePlane(plane);
        std::vector<float> expected(TFLHelper::kPlaneSize, 0.0f);
        for (const auto& [index, value] : c.expected) {
            expected[index] = value;
        }
        // Exact comparison works because the filter either keeps a value or sets it to 0.
        EXPECT_EQ(plane, expected);
    }
}

TEST(TFLHelper, JudgesThePalmsDirectionFromTheFirstAndLastHit) {
    struct Case {
        const char* name;
        std::vector<std::size_t> hits;
        int expected;
    };
    // The results fit a scan by columns from the left, each from top to bottom. The answer is 0
    // when the last hit lies lower than the first, and 1 otherwise, which includes a level line
    // and an empty plane.
    const Case cases[] = {
        {"empty plane", {}, 1},
        {"falling to the right", {at(10, 5), at(50, 100)}, 0},
        {"rising to the right", {at(50, 5), at(10, 100)}, 1},
        {"level", {at(30, 5), at(30, 100)}, 1},
        {"one column, read top to bottom", {at(10, 40), at(60, 40)}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> plane(TFLHelper::kPlaneSize, 0.0f);
        for (const auto index : c.hits) {
            plane[index] = 0.9f;
        }
        EXPECT_EQ(TFLHelper::judgePalmDirection(plane), c.expected);
    }
}

TEST(TFLHelper, SplitsPlanesIntoPolylines) {
    using Points = std::vector<gfx::Point>;
    struct Case {
        const char* name;
        std::array<std::vector<std::size_t>, 3> hits;
        int direction;
        std::array<Points, 3> expected;
    };
    // Expected points are x then y, that is column then row, so hits at rows 20 and 21 of column
    // 10 give {10, 20.5}. A line is walked out and back, so a lone hit in the first line appears
    // twice. In the third case the deepest row, 100, is carried over, and the second line's hit at
    // row 50 appears once only.
    const Case cases[] = {
        {"a run of five rows gives the mean of its first two, out and back",
         {{{at(20, 10), at(21, 10), at(22, 10), at(23, 10), at(24, 10)}, {}, {}}},
         0,
         {{{{10, 20.5}, {10, 21.5}}, {}, {}}}},
        {"direction 1 starts at column 191",
         {{{at(30, 191), at(40, 0)}, {}, {}}},
         1,
         {{{{191, 30}, {0, 40}, {0, 40}}, {}, {}}}},
        {"the deepest row carries into the next line",
         {{{at(100, 5)}, {at(50, 7)}, {}}},
         0,
         {{{{5, 100}, {5, 100}}, {{7, 50}}, {}}}},
        {"a hit on the last row reads nothing below it",
         {{{at(191, 3)}, {}, {}}},
         0,
         {{{{3, 191}, {3, 191}}, {}, {}}}},
        {"no hit, no points", {{{}, {}, {}}}, 0, {{{}, {}, {}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh planes for each case, so hits of an earlier case cannot join the polylines of this
        // one.
        auto planes = makePalmLinePlanes();
        for (int line = 0; line < 3; ++line) {
            for (const auto index : c.hits[line]) {
                planes[line][index] = 0.9f;
            }
        }
        // The identity transform leaves the points in grid cells, so they can be compared exactly
        // with the numbers above.
        const auto points = TFLHelper::split(planes, gfx::AffineTransform::identity(), c.direction);
        for (int line = 0; line < 3; ++line) {
            EXPECT_EQ(points[line], c.expected[line]) << "line " << line;
        }
    }
}

TEST(TFLHelper, CountsLinePixelsOfChannelsOneToThree) {
    std::vector<float> output(TFLHelper::kPlaneSize * TFLHelper::kOutputChannels, 0.0f);
    // The output holds six channels side by side for each cell, so channel c of a cell is at cell
    // * 6 + c. Channels 1 to 3 go to planes 0 to 2.
    output[at(4, 4) * 6 + 0] = 0.9f;  // channel 0 is not a line
    output[at(4, 4) * 6 + 1] = 0.9f;
    output[at(4, 5) * 6 + 3] = 0.51f;
    output[at(4, 6) * 6 + 2] = 0.5f;  // not above 0.5
    auto planes = makePalmLinePlanes();
    // 0.9 and 0.51 count, the 0.5 does not, which makes 2. The planes still receive the raw
    // values, the uncounted 0.5 included.
    EXPECT_EQ(TFLHelper::validPointCount(output.data(), planes), 2);
    EXPECT_FLOAT_EQ(planes[0][at(4, 4)], 0.9f);
    EXPECT_FLOAT_EQ(planes[1][at(4, 6)], 0.5f);
    EXPECT_FLOAT_EQ(planes[2][at(4, 5)], 0.51f);
    // A null output counts as 0, so the result of a failed run can be passed straight in.
    EXPECT_EQ(TFLHelper::validPointCount(nullptr, planes), 0);
}

TEST(TFLHelper, SetsUpOnlyWithTheRunnersTensors) {
    TFLHelper helper;
    EXPECT_TRUE(helper.setupWithModelData(palmmodel::buildPalmLineModel()));
    EXPECT_TRUE(helper.isReady());

    // Builds a well-formed model with a single operator, so that only the tensor shapes can be the
    // cause of a refusal. Each of the two shape cases has one wrong side and one right side.
    const auto oneOp = [](std::vector<int> in, std::vector<int> out) {
        tflite::ModelWriter w;
        const int input = w.addTensor(in, {}, "input");
        const int output = w.addTensor(out, {}, "output");
        w.addOperator(tflite::BuiltinOperator::relu, {input}, {output});
        w.setInputs({input});
        w.setOutputs({output});
        return w.finish();
    };
    struct Case {
        const char* name;
        Bytes model;
    };
    const Case cases[] = {
        {"input of another shape", oneOp({1, 192, 192, 6}, {1, 192, 192, 6})},
        {"output of another shape", oneOp({1, 192, 192, 3}, {1, 192, 192, 3})},
        {"not a model", foundation::bytesFromString("not a model")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFLHelper refused;
        EXPECT_FALSE(refused.setupWithModelData(c.model));
        EXPECT_FALSE(refused.isReady());
        // A refused helper returns null instead of running. The temporary vector lives until the
        // whole expression ends, so its pointer stays valid during the call.
        EXPECT_EQ(refused.inferrence_internal(std::vector<std::uint8_t>(TFLHelper::kPlaneSize * 4).data()),
                  nullptr);
    }
}

TEST(TFLHelper, DecryptsTheBundledModelUnderTheModelKeyOnly) {
    const auto path =
        foundation::Bundle::main()->pathForResource("palm_recog_5lines_192_input_1_output_0_v3_encrypt");
    ASSERT_TRUE(path.has_value());
    // The bundled file must decrypt to exactly the bytes the builder makes, so a change to the
    // builder needs a new file as well.
    EXPECT_EQ(TFLHelper::decrpyModel(*path, "org.vemplar.quanta.mk"), palmmodel::buildPalmLineModel());
    // Without a key text the bundle identifier is the key, and the file is not enciphered under it.
    EXPECT_EQ(TFLHelper::decrpyModel(*path, std::nullopt), std::nullopt);
    // A key that differs in its last letter gives no result at all, not unreadable bytes.
    EXPECT_EQ(TFLHelper::decrpyModel(*path, "org.vemplar.quanta.mx"), std::nullopt);
}

TEST(TFLHelper, RunsOnPicturesAndWholeBuffersScaledToTheGrid) {
    TFLHelper helper;
    ASSERT_TRUE(helper.setupWithModelData(palmmodel::buildPalmLineModel()));
    // A palm drawn at twice the grid: scaled down whole, as a picture and as a buffer.
    const auto palm = palmmodel::drawSyntheticPalm(5, 2 * kSide);
    const auto image = palm.image.toImage();
    ASSERT_TRUE(image.has_value());
    auto planes = makePalmLinePlanes();
    // The picture path does its own scaling, while inferrence_internal below expects bytes already
    // at grid size, four per cell.
    EXPECT_GT(TFLHelper::validPointCount(helper.inferrece(*image), planes), 300);

    std::vector<std::uint8_t> scaled(TFLHelper::kPlaneSize * 4);
    TFLHelper::scalePixelBuffer(palm.image, scaled.data());
    EXPECT_GT(TFLHelper::validPointCount(helper.inferrence_internal(scaled.data()), planes), 300);

    // A frame of one colour scales to that colour.
    auto grey = gfx::PixelBuffer::create(500, 300, gfx::PixelFormat::bgra32);
    ASSERT_TRUE(grey.has_value());
    for (int y = 0; y < grey->height(); ++y) {
        for (int x = 0; x < grey->width(); ++x) {
            // The colour is given as red, green, blue, alpha, but the buffer stores blue first.
            // That is why byte 0 is expected to be 120 and byte 2 to be 40 below.
            grey->setPixel(x, y, {40, 80, 120, 255});
        }
    }
    TFLHelper::scalePixelBuffer(*grey, scaled.data());
    EXPECT_EQ(scaled[4 * at(100, 100) + 0], 120);
    EXPECT_EQ(scaled[4 * at(100, 100) + 2], 40);
}

}  // namespace

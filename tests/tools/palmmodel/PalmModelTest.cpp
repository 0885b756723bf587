/*
 * Builds the palm line model in memory, runs it through the interpreter and checks its tensors,
 * its numbers and what it finds in pictures. The fixture makes a new model and interpreter for
 * each test, and pictures pass through modelInput() and then run(). The results are held against a
 * reference runner, against the crease masks that come with drawn palms, and against a photo
 * without a hand. A last test, outside the fixture, compares the bundled encrypted resource with
 * the generator's present output.
 */
#include "tools/palmmodel/PalmModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "core/EncryptionModel.h"
#include "platform/foundation/Bundle.h"
#include "platform/graphics/Image.h"
#include "platform/tflite/Interpreter.h"
#include "tests/support/TestEnvironment.h"
#include "tools/armnnreference/ArmnnReference.h"
#include "tools/palmmodel/SyntheticPalm.h"

namespace palmmodel {
namespace {

// Pixels in one channel: 192 × 192 = 36864. The tensors are interleaved, so channel c of pixel i
// lies at i times the channel count, plus c.
constexpr std::size_t kPlane = static_cast<std::size_t>(kSide) * kSide;

// R, G, B in −1…1 from a 192 × 192 BGRA picture, as the runner feeds the model.
std::vector<float> modelInput(const gfx::PixelBuffer& image) {
    std::vector<float> input(kPlane * 3);
    for (int y = 0; y < kSide; ++y) {
        const std::uint8_t* row = image.row(y);
        for (int x = 0; x < kSide; ++x) {
            float* out = &input[(static_cast<std::size_t>(y) * kSide + x) * 3];
            // The source order is blue, green, red, alpha, so red is read from byte 2 and alpha is
            // skipped. A byte of 0 becomes −1, 255 becomes 1 and 128 about 0.004.
            out[0] = 2.0f * row[x * 4 + 2] / 255 - 1;
            out[1] = 2.0f * row[x * 4 + 1] / 255 - 1;
            out[2] = 2.0f * row[x * 4 + 0] / 255 - 1;
        }
    }
    return input;
}

class PalmModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        bytes_ = buildPalmLineModel();
        std::unique_ptr<tflite::Interpreter> interpreter;
        const tflite::ops::builtin::BuiltinOpResolver resolver;
        ASSERT_EQ(tflite::InterpreterBuilder(tflite::FlatBufferModel::buildFromBuffer(bytes_),
                                             resolver)(&interpreter_),
                  tflite::TfLiteStatus::ok);
        ASSERT_EQ(interpreter_->allocateTensors(), tflite::TfLiteStatus::ok);
    }

    // The input must hold kPlane * 3 floats, as all of it is copied into the tensor. The output is
    // copied out because the next invoke() overwrites it. EXPECT is used since ASSERT cannot
    // return from a function with a result.
    std::vector<float> run(const std::vector<float>& input) {
        std::copy(input.begin(), input.end(), interpreter_->typedInputTensor<float>(0));
        EXPECT_EQ(interpreter_->invoke(), tflite::TfLiteStatus::ok);
        const float* out = interpreter_->typedOutputTensor<float>(0);
        return std::vector<float>(out, out + kPlane * kOutputChannels);
    }

    // Declared before the interpreter, so the model's bytes are destroyed after it.
    Bytes bytes_;
    std::unique_ptr<tflite::Interpreter> interpreter_;
};

TEST_F(PalmModelTest, HasTheRunnersTensors) {
    const auto* input = interpreter_->inputTensor(0);
    const auto* output = interpreter_->outputTensor(0);
    EXPECT_EQ(input->dims, (std::vector<int>{1, 192, 192, 3}));
    EXPECT_EQ(output->dims, (std::vector<int>{1, 192, 192, 6}));
    EXPECT_EQ(buildPalmLineModel(), bytes_) << "the generator is deterministic";
}

TEST_F(PalmModelTest, MatchesArmNNOnPalmsAndNoise) {
    auto reference = tflite::ArmnnReference::create(bytes_);
    ASSERT_NE(reference, nullptr);
    std::vector<std::vector<float>> inputs{modelInput(drawSyntheticPalm(1).image),
                                           modelInput(drawSyntheticPalm(2).image)};
    // The fixed seed repeats the same noise on every run, so a failure can be reproduced. Noise
    // reaches input values and neighbourhoods that the smooth drawings may not.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> value(-1, 1);
    inputs.emplace_back(kPlane * 3);
    for (auto& v : inputs.back()) {
        v = value(random);
    }
    for (const auto& input : inputs) {
        const auto ours = run(input);
        const auto theirs = reference->run(input);
        ASSERT_TRUE(theirs.has_value());
        double worst = 0;
        for (std::size_t i = 0; i < ours.size(); ++i) {
            worst = std::max(worst, static_cast<double>(std::abs(ours[i] - (*theirs)[i])));
        }
        EXPECT_LT(worst, 1e-4);
    }
}

// The crease mask widened by `by` pixels (a square neighbourhood).
std::vector<std::uint8_t> widened(const std::vector<std::uint8_t>& mask, int by) {
    // Writing to a separate mask keeps new pixels from being widened in turn. With `by` at 2 a
    // lone pixel becomes a 5 × 5 block, cut to 3 × 3 in a corner.
    std::vector<std::uint8_t> out(mask.size(), 0);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            if (!mask[static_cast<std::size_t>(y) * kSide + x]) {
                continue;
            }
            for (int dy = -by; dy <= by; ++dy) {
                for (int dx = -by; dx <= by; ++dx) {
                    const int yy = y + dy;
                    const int xx = x + dx;
                    // Without the column check, xx = −1 would land on the last pixel of the row
                    // above.
                    if (yy >= 0 && yy < kSide && xx >= 0 && xx < kSide) {
                        out[static_cast<std::size_t>(yy) * kSide + xx] = 1;
                    }
                }
            }
        }
    }
    return out;
}

TEST_F(PalmModelTest, FindsEachCreaseInItsOwnChannel) {
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        const auto palm = drawSyntheticPalm(seed);
        const auto output = run(modelInput(palm.image));
        std::array<std::vector<std::uint8_t>, 3> masks;
        // Widening by 2 pixels forgives small shifts between the drawn crease and the model's
        // answer.
        for (int line = 0; line < 3; ++line) {
            masks[line] = widened(palm.masks[line], 2);
        }
        for (int line = 0; line < 3; ++line) {
            std::size_t both = 0;
            std::size_t either = 0;
            std::size_t elsewhere = 0;
            for (std::size_t i = 0; i < kPlane; ++i) {
                const bool hit = output[i * kOutputChannels + 1 + line] > 0.5f;
                const bool crease = masks[line][i];
                both += hit && crease;
                either += hit || crease;
                // Counts hits on another line's crease, except where this line's own widened
                // crease overlaps it, so crossings are not held against the model.
                elsewhere += hit && (masks[(line + 1) % 3][i] || masks[(line + 2) % 3][i]) && !crease;
            }
            // Intersection over union: 60 shared pixels out of 100 in either set give 0.6 and
            // pass. If both sets were empty, 0/0 would be NaN, which fails the comparison too.
            const double iou = static_cast<double>(both) / static_cast<double>(either);
            EXPECT_GE(iou, 0.5) << "line " << line << " both " << both << " either " << either;
            EXPECT_EQ(elsewhere, 0u) << "line " << line << " in another line's crease";
        }
        for (const int channel : {0, 4, 5}) {
            for (std::size_t i = 0; i < kPlane; ++i) {
                ASSERT_LT(output[i * kOutputChannels + channel], 0.01f);
            }
        }
    }
}

TEST_F(PalmModelTest, CountsFewPointsWithoutAHand) {
    const auto photo = gfx::Image::fromFile(testsupport::testPhotoPath("rocket.jpg"));
    ASSERT_TRUE(photo.has_value());
    const auto buffer = gfx::PixelBuffer::fromImage(*photo);
    ASSERT_TRUE(buffer.has_value());
    // The whole photo is squeezed into the square the model takes, whatever its proportions.
    const auto scaled = buffer->scaled(
        {0, 0, static_cast<double>(buffer->width()), static_cast<double>(buffer->height())}, kSide, kSide);
    ASSERT_TRUE(scaled.has_value());
    const auto output = run(modelInput(*scaled));
    int points = 0;
    for (std::size_t i = 0; i < kPlane; ++i) {
        for (int line = 1; line <= 3; ++line) {
            // A pixel above the threshold in two channels counts twice; the limit is 100 out of 3
            // × 36864 values.
            points += output[i * kOutputChannels + line] > 0.5f;
        }
    }
    EXPECT_LT(points, 100);
}

TEST(PalmModelResource, DeciphersToWhatTheGeneratorWritesNow) {
    const auto bundle = foundation::Bundle::main();
    ASSERT_NE(bundle, nullptr);
    const auto path = bundle->pathForResource("palm_recog_5lines_192_input_1_output_0_v3_encrypt");
    ASSERT_TRUE(path.has_value());
    // The comparison is byte for byte, so it depends on the generator giving identical output on
    // each call, which HasTheRunnersTensors checks.
    EXPECT_EQ(EncryptionModel::decryptModel(*path, "org.vemplar.quanta.mk"), buildPalmLineModel())
        << "run `make palm-model` after changing the generator";
}

}  // namespace
}  // namespace palmmodel

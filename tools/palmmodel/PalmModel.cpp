/*
 * Computes all weights of a small convolution network from formulas and writes the network out as
 * a TFLite graph. One branch turns the picture into oriented crease responses, another into a mask
 * of the hand's inside; their product is mixed into line channels, spread, shifted by a positional
 * prior and squashed to 0…1. The helpers fill flat arrays whose layout must match the shapes given
 * to the tensors. Orientation and channel numbers are shared between them, so changing one order
 * means changing the others.
 */
#include "tools/palmmodel/PalmModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/tflite/ModelWriter.h"
#include "tools/palmmodel/PalmGeometry.h"

namespace palmmodel {

namespace {

constexpr int kOrientations = 8;
constexpr int kRidgeSize = 7;
constexpr int kBoxSize = 7;

// The orientations' filters, OHWI ([8, 7, 7, 1]); zero-sum, so even lighting gives nothing, and
// scaled so the positive lobe sums to 1.
std::vector<float> ridgeFilters() {
    constexpr double sigmaAcross = 1.8;
    constexpr double sigmaAlong = 3.0;
    std::vector<float> weights;
    for (int o = 0; o < kOrientations; ++o) {
        // Eight steps of 22.5° cover a half turn, which is enough because a ridge looks the same
        // when turned by 180°.
        const double angle = std::numbers::pi * o / kOrientations;
        std::vector<double> kernel(kRidgeSize * kRidgeSize);
        double mean = 0;
        for (int y = 0; y < kRidgeSize; ++y) {
            for (int x = 0; x < kRidgeSize; ++x) {
                const double dx = x - kRidgeSize / 2;
                const double dy = y - kRidgeSize / 2;
                const double along = dx * std::cos(angle) + dy * std::sin(angle);
                const double across = -dx * std::sin(angle) + dy * std::cos(angle);
                const double s2 = sigmaAcross * sigmaAcross;
                // Positive where |across| is below 1.8 pixels and negative beyond, so a narrow
                // dark stripe scores high while a broad dark area also fills the negative flanks
                // and cancels out.
                const double value = (1 - across * across / s2) * std::exp(-across * across / (2 * s2)) *
                                     std::exp(-along * along / (2 * sigmaAlong * sigmaAlong));
                kernel[y * kRidgeSize + x] = value;
                mean += value;
            }
        }
        // Cutting the kernel off at 7×7 leaves a small non-zero sum. The mean has to go before the
        // positive lobe is summed, or the scaling would refer to values that change afterwards.
        mean /= kernel.size();
        double positive = 0;
        for (auto& v : kernel) {
            v -= mean;
            positive += v > 0 ? v : 0;
        }
        for (const double v : kernel) {
            weights.push_back(static_cast<float>(v / positive));
        }
    }
    return weights;
}

// How much each line takes of each orientation (0 = along the rows).
std::vector<float> mixingWeights() {
    // Sets how much contrast a line needs. With a prior of -4, a response of 4 / 70 ≈ 0.057 in a
    // fully weighted orientation, averaged over the 5×5 spread, brings the logit to 0 and the
    // output to 0.5.
    constexpr float kGain = 70;
    std::vector<float> weights(kOutputChannels * kOrientations, 0.0f);
    // Rows are output channels and columns orientations, as the 1×1 filter [6, 1, 1, 8] expects.
    // Channels 0, 4 and 5 are not set and keep zero weights, so no evidence reaches them.
    const auto set = [&](int channel, std::initializer_list<float> perOrientation) {
        int o = 0;
        for (const float w : perOrientation) {
            weights[channel * kOrientations + o++] = kGain * w;
        }
    };
    // Heart and head lines run across the palm, the life line round the thumb in every direction.
    set(1, {1, 0.6f, 0.1f, 0, 0, 0, 0.1f, 0.6f});
    set(2, {1, 0.6f, 0.1f, 0, 0, 0, 0.1f, 0.6f});
    set(3, {0.4f, 0.5f, 0.6f, 0.7f, 0.7f, 0.7f, 0.6f, 0.5f});
    return weights;
}

// The positional prior: -4 within 6 pixels of a line's usual place (where a crease may lie on a
// palm that fills the grid), falling to -60 a dozen pixels further out, so that evidence of a
// neighbouring crease never reaches 0 in this line's channel.
std::vector<float> priors() {
    constexpr double flat = 6;
    constexpr double sigma = 4;
    // Starting at -60 leaves channels 0, 4 and 5 there, since the loop below writes only channels
    // 1 to 3; their logistic output is practically 0.
    std::vector<float> values(static_cast<std::size_t>(kSide) * kSide * kOutputChannels, -60.0f);
    std::array<std::vector<Point>, 3> lines;
    for (int i = 0; i < 3; ++i) {
        lines[i] = sampleCurve(kLineCurves[i]);
    }
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            for (int i = 0; i < 3; ++i) {
                const double d =
                    distanceToPolyline({static_cast<double>(x), static_cast<double>(y)}, lines[i]);
                // At 5 pixels from the curve beyond is 0, the band 1 and the prior -4. At 10
                // pixels beyond is 4, the band exp(-0.5) ≈ 0.61 and the prior about -26; at 18
                // pixels it is about -59.4.
                const double beyond = std::max(d - flat, 0.0);
                const double band = std::exp(-beyond * beyond / (2 * sigma * sigma));
                values[(static_cast<std::size_t>(y) * kSide + x) * kOutputChannels + 1 + i] =
                    static_cast<float>(-60 + 56 * band);
            }
        }
    }
    return values;
}

}  // namespace

Bytes buildPalmLineModel() {
    using tflite::Activation;
    using tflite::BuiltinOperator;
    // Tensors are referred to by the index addTensor returns. Those given data are constants,
    // those given {} are filled when the model runs. Operators are added so that each one's inputs
    // are already produced, the order in which TFLite executes them.
    tflite::ModelWriter w;
    w.setDescription("palm lines: heart, head, life in channels 1-3");
    const std::vector<int> plane{1, kSide, kSide, 1};

    const int input = w.addTensor({1, kSide, kSide, 3}, {}, "input");

    // Minus the luma: creases are darker than the skin around them.
    const std::vector<float> darknessWeights{-0.299f, -0.587f, -0.114f};
    // The weights sum to -1, so white (1, 1, 1) gives -1 and black gives 1. The offset does not
    // matter, because the zero-sum ridge filters react to differences only.
    const int darknessFilter = w.addTensor({1, 1, 1, 3}, darknessWeights, "darkness/filter");
    const int darknessBias = w.addTensor({1}, std::vector<float>{0.0f}, "darkness/bias");
    const int darkness = w.addTensor(plane, {}, "darkness");
    w.addOperator(BuiltinOperator::conv2d, {input, darknessFilter, darknessBias}, {darkness});

    // Skin: red at least 0.2 above blue (in the −1…1 range), steeply.
    const std::vector<float> skinWeights{12.0f, 0.0f, -12.0f};
    // The logit is 12 · (R - B) - 2.4: a difference of 0.2 gives 0 and so 0.5, a difference of 0.5
    // gives 3.6 and so about 0.97.
    const int skinFilter = w.addTensor({1, 1, 1, 3}, skinWeights, "skin/filter");
    const int skinBias = w.addTensor({1}, std::vector<float>{-12.0f * 0.2f}, "skin/bias");
    const int skinLogit = w.addTensor(plane, {}, "skin/logit");
    w.addOperator(BuiltinOperator::conv2d, {input, skinFilter, skinBias}, {skinLogit});
    const int skin = w.addTensor(plane, {}, "skin");
    w.addOperator(BuiltinOperator::logistic, {skinLogit}, {skin});

    // Inside the palm: at least 85 % of the 7×7 neighbourhood is skin.
    constexpr float kSteepness = 20;
    // Weights of 20 / 49 make the sum 20 times the mean skin value, and the bias takes off 17. All
    // skin gives 3, a mask of about 0.95; half skin gives -7, a mask of about 0.001.
    const std::vector<float> box(kBoxSize * kBoxSize, kSteepness / (kBoxSize * kBoxSize));
    const int boxFilter = w.addTensor({1, kBoxSize, kBoxSize, 1}, box, "mask/filter");
    const int boxBias = w.addTensor({1}, std::vector<float>{-kSteepness * 0.85f}, "mask/bias");
    const int maskLogit = w.addTensor(plane, {}, "mask/logit");
    w.addOperator(BuiltinOperator::depthwiseConv2d, {skin, boxFilter, boxBias}, {maskLogit},
                  {.depthMultiplier = 1});
    const int mask = w.addTensor(plane, {}, "mask");
    w.addOperator(BuiltinOperator::logistic, {maskLogit}, {mask});

    const int ridgeFilter =
        w.addTensor({kOrientations, kRidgeSize, kRidgeSize, 1}, ridgeFilters(), "ridges/filter");
    const int ridgeBias =
        w.addTensor({kOrientations}, std::vector<float>(kOrientations, 0.0f), "ridges/bias");
    // RELU drops the negative responses of bright ridges, which would otherwise subtract from the
    // evidence of other orientations in the mix.
    const int ridges = w.addTensor({1, kSide, kSide, kOrientations}, {}, "ridges");
    w.addOperator(BuiltinOperator::conv2d, {darkness, ridgeFilter, ridgeBias}, {ridges},
                  {.activation = Activation::relu});
    // The one-channel mask is broadcast over the eight orientations. Masking comes before the
    // spread, so responses on the hand's outline are gone before they could be smeared inwards.
    const int maskedRidges = w.addTensor({1, kSide, kSide, kOrientations}, {}, "ridges/masked");
    w.addOperator(BuiltinOperator::mul, {ridges, mask}, {maskedRidges});

    const int mixFilter =
        w.addTensor({kOutputChannels, 1, 1, kOrientations}, mixingWeights(), "lines/filter");
    const int mixBias =
        w.addTensor({kOutputChannels}, std::vector<float>(kOutputChannels, 0.0f), "lines/bias");
    const int evidence = w.addTensor({1, kSide, kSide, kOutputChannels}, {}, "lines/evidence");
    w.addOperator(BuiltinOperator::conv2d, {maskedRidges, mixFilter, mixBias}, {evidence});
    // Spread over 5 × 5, so a line's pixels cover the crease's width and a little of its rim.
    constexpr int kSpread = 5;
    // Equal weights of 1/25 give a mean per channel; with a depth multiplier of 1 the lines do not
    // mix.
    const std::vector<float> spread(kSpread * kSpread * kOutputChannels, 1.0f / (kSpread * kSpread));
    const int spreadFilter = w.addTensor({1, kSpread, kSpread, kOutputChannels}, spread, "lines/spread");
    const int spreadBias =
        w.addTensor({kOutputChannels}, std::vector<float>(kOutputChannels, 0.0f), "lines/spread/bias");
    const int lines = w.addTensor({1, kSide, kSide, kOutputChannels}, {}, "lines/spread/out");
    w.addOperator(BuiltinOperator::depthwiseConv2d, {evidence, spreadFilter, spreadBias}, {lines},
                  {.depthMultiplier = 1});
    // Added as a constant before the logistic, the prior acts as a threshold per pixel: evidence
    // must exceed 4 near a line's usual place and almost 60 far from it to pass 0.5.
    const int prior = w.addTensor({1, kSide, kSide, kOutputChannels}, priors(), "lines/prior");
    const int logits = w.addTensor({1, kSide, kSide, kOutputChannels}, {}, "lines/logits");
    w.addOperator(BuiltinOperator::add, {lines, prior}, {logits});
    const int output = w.addTensor({1, kSide, kSide, kOutputChannels}, {}, "output");
    w.addOperator(BuiltinOperator::logistic, {logits}, {output});

    w.setInputs({input});
    w.setOutputs({output});
    return w.finish();
}

}  // namespace palmmodel

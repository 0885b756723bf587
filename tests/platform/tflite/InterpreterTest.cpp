/*
 * Builds small models in memory and checks the interpreter in two ways. Supported operators run on
 * random input, and the results are compared element by element with Arm NN as the reference.
 * Malformed or unsupported models must be refused before anything runs, which the helper signals
 * with a null interpreter. A last test feeds a written file straight to Arm NN to check that it
 * recognises the operator.
 */
#include "platform/tflite/Interpreter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/tflite/ModelWriter.h"
#include "tools/armnnreference/ArmnnReference.h"

namespace tflite {
namespace {

// Returns count values between -scale and scale. A fixed seed repeats the same sequence, so a
// failing case can be run again with the same numbers.
std::vector<float> randomValues(std::size_t count, unsigned seed, float scale = 1) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-scale, scale);
    std::vector<float> values(count);
    for (auto& v : values) {
        v = value(random);
    }
    return values;
}

// Multiplies the dimensions: {1, 4, 5, 3} gives 60. An empty shape gives 1, as for a scalar, and a
// zero dimension gives 0.
std::size_t elementsOf(const std::vector<int>& shape) {
    std::size_t count = 1;
    for (const int d : shape) {
        count *= static_cast<std::size_t>(d);
    }
    return count;
}

// Goes through parsing, building and tensor allocation, and returns null if one of them fails. The
// refusal test relies on this: it checks that a model is rejected, not at which stage.
std::unique_ptr<Interpreter> interpreterFor(const Bytes& bytes) {
    auto model = FlatBufferModel::buildFromBuffer(bytes);
    if (!model) {
        return nullptr;
    }
    std::unique_ptr<Interpreter> interpreter;
    const ops::builtin::BuiltinOpResolver resolver;
    if (InterpreterBuilder(std::move(model), resolver)(&interpreter) != TfLiteStatus::ok ||
        interpreter->allocateTensors() != TfLiteStatus::ok) {
        return nullptr;
    }
    return interpreter;
}

// Runs a model once on its first input and output. An empty result means that the model was
// refused, a tensor was not available as expected, the input length did not match, or the run
// failed.
std::optional<std::vector<float>> runXnnpack(const Bytes& bytes, const std::vector<float>& input) {
    auto interpreter = interpreterFor(bytes);
    if (!interpreter) {
        return std::nullopt;
    }
    float* in = interpreter->typedInputTensor<float>(0);
    const Tensor* out = interpreter->outputTensor(0);
    // The element count must match exactly, because the copy below writes input.size() floats into
    // the tensor's own memory without a further check.
    if (!in || !out || interpreter->inputTensor(0)->elementCount != input.size()) {
        return std::nullopt;
    }
    std::copy(input.begin(), input.end(), in);
    if (interpreter->invoke() != TfLiteStatus::ok) {
        return std::nullopt;
    }
    const float* data = interpreter->typedOutputTensor<float>(0);
    // The values are copied out because the tensor's memory belongs to the interpreter, which is
    // destroyed on return.
    return std::vector<float>(data, data + out->elementCount);
}

// A finished model with the shape of its single input, from which the test works out how many
// random values to feed.
struct OpCase {
    const char* name;
    Bytes model;
    std::vector<int> inputShape;
};

// One model per operator (and per form of it that the palm model or a TFLite file may use).
std::vector<OpCase> opCases() {
    std::vector<OpCase> cases;
    // Adds a one-convolution model to the list. Shapes are ordered batch, height, width, channels,
    // so in[3] is the input's channel count.
    const auto conv = [&](const char* name, std::vector<int> in, int outC, int k, Padding padding, int stride,
                          Activation activation, bool bias) {
        ModelWriter w;
        const int input = w.addTensor(in, {}, "input");
        const auto filterValues = randomValues(static_cast<std::size_t>(outC * k * k * in[3]), 7);
        // The filter is ordered output channels, height, width, input channels. The 5x5 case with
        // 2 channels in and 3 out therefore needs 3 * 5 * 5 * 2 = 150 values.
        const int filter = w.addTensor({outC, k, k, in[3]}, filterValues, "filter");
        std::vector<int> inputs{input, filter};
        // Without a bias the operator gets two inputs instead of three, which covers the optional
        // form.
        if (bias) {
            inputs.push_back(w.addTensor({outC}, randomValues(outC, 8), "bias"));
        }
        const bool same = padding == Padding::same;
        // The declared output must follow from the padding. Same padding rounds input / stride up;
        // valid padding counts only whole filter positions. For height 9, filter 3 and stride 2,
        // valid gives (9 - 3) / 2 + 1 = 4, and width 10 also gives 4 because the division drops
        // the remainder.
        const int outH = same ? (in[1] + stride - 1) / stride : (in[1] - k) / stride + 1;
        const int outW = same ? (in[2] + stride - 1) / stride : (in[2] - k) / stride + 1;
        const int output = w.addTensor({in[0], outH, outW, outC}, {}, "output");
        w.addOperator(BuiltinOperator::conv2d, inputs, {output},
                      {.padding = padding, .strideW = stride, .strideH = stride, .activation = activation});
        w.setInputs({input});
        w.setOutputs({output});
        cases.push_back({name, w.finish(), in});
    };
    conv("conv 1x1", {1, 6, 5, 3}, 4, 1, Padding::same, 1, Activation::none, true);
    conv("conv 5x5 same relu", {1, 12, 11, 2}, 3, 5, Padding::same, 1, Activation::relu, true);
    conv("conv 3x3 valid stride 2 relu6 no bias", {1, 9, 10, 3}, 2, 3, Padding::valid, 2, Activation::relu6,
         false);

    // Adds a depthwise model on a 10 by 9 input. Padding and stride keep the options' defaults,
    // and the output is declared with the same height and width as the input.
    const auto depthwise = [&](const char* name, int channels, int multiplier, int k, Activation activation) {
        ModelWriter w;
        const std::vector<int> in{1, 10, 9, channels};
        const int input = w.addTensor(in, {}, "input");
        // Each input channel yields multiplier output channels, and the filter keeps them all in
        // its last dimension: 3 channels with multiplier 2 give 6, so a 3x3 filter holds 54
        // values.
        const int filter =
            w.addTensor({1, k, k, channels * multiplier},
                        randomValues(static_cast<std::size_t>(k * k * channels * multiplier), 9), "filter");
        const int bias =
            w.addTensor({channels * multiplier}, randomValues(channels * multiplier, 10), "bias");
        const int output = w.addTensor({1, 10, 9, channels * multiplier}, {}, "output");
        w.addOperator(BuiltinOperator::depthwiseConv2d, {input, filter, bias}, {output},
                      {.depthMultiplier = multiplier, .activation = activation});
        w.setInputs({input});
        w.setOutputs({output});
        cases.push_back({name, w.finish(), in});
    };
    depthwise("depthwise 7x7", 2, 1, 7, Activation::none);
    depthwise("depthwise 3x3 multiplier 2 relu", 3, 2, 3, Activation::relu);

    // Adds a model that combines the input with a constant. The output takes the input's shape, so
    // the constant may be stretched to fit but must not enlarge the result.
    const auto binary = [&](const char* name, BuiltinOperator op, std::vector<int> in,
                            std::vector<int> constant, Activation activation) {
        ModelWriter w;
        const int input = w.addTensor(in, {}, "input");
        const int other = w.addTensor(constant, randomValues(elementsOf(constant), 11), "constant");
        const int output = w.addTensor(in, {}, "output");
        w.addOperator(op, {input, other}, {output}, {.activation = activation});
        w.setInputs({input});
        w.setOutputs({output});
        cases.push_back({name, w.finish(), in});
    };
    binary("add same shape", BuiltinOperator::add, {1, 4, 5, 3}, {1, 4, 5, 3}, Activation::none);
    // Shape {3} lines up with the last dimension, giving one value per channel; {1, 4, 5, 1} in
    // the next case gives one value per position, shared by the three channels.
    binary("add per channel, relu", BuiltinOperator::add, {1, 4, 5, 3}, {3}, Activation::relu);
    binary("mul broadcast over channels", BuiltinOperator::mul, {1, 4, 5, 3}, {1, 4, 5, 1}, Activation::none);

    const auto unary = [&](const char* name, BuiltinOperator op) {
        ModelWriter w;
        const std::vector<int> in{1, 3, 4, 2};
        const int input = w.addTensor(in, {}, "input");
        const int output = w.addTensor(in, {}, "output");
        w.addOperator(op, {input}, {output});
        w.setInputs({input});
        w.setOutputs({output});
        cases.push_back({name, w.finish(), in});
    };
    unary("logistic", BuiltinOperator::logistic);
    unary("relu", BuiltinOperator::relu);

    // Two operators in a row: the intermediate tensor lives inside XNNPACK only.
    {
        ModelWriter w;
        const std::vector<int> in{1, 8, 8, 2};
        const int input = w.addTensor(in, {}, "input");
        // 2 * 3 * 3 * 2 = 36 filter values. Two channels in and two out let the hidden tensor keep
        // the input's shape.
        const int filter = w.addTensor({2, 3, 3, 2}, randomValues(36, 12), "filter");
        const int hidden = w.addTensor(in, {}, "hidden");
        const int output = w.addTensor(in, {}, "output");
        w.addOperator(BuiltinOperator::conv2d, {input, filter}, {hidden});
        w.addOperator(BuiltinOperator::logistic, {hidden}, {output});
        w.setInputs({input});
        w.setOutputs({output});
        cases.push_back({"conv then logistic", w.finish(), in});
    }
    return cases;
}

TEST(Interpreter, EveryOperatorMatchesArmNN) {
    for (const auto& c : opCases()) {
        SCOPED_TRACE(c.name);
        // Scale 2 gives inputs of both signs, so relu has negative values to cut off.
        const auto input = randomValues(elementsOf(c.inputShape), 3, 2);
        const auto ours = runXnnpack(c.model, input);
        const auto reference = ArmnnReference::runOnce(c.model, input);
        ASSERT_TRUE(ours.has_value());
        ASSERT_TRUE(reference.has_value());
        // Sizes are compared first because the loop indexes both results by the length of ours.
        ASSERT_EQ(ours->size(), reference->size());
        for (std::size_t i = 0; i < ours->size(); ++i) {
            // The two engines may round differently, so values may differ by up to 1e-4. The first
            // larger difference ends the test, with the trace naming the operator.
            ASSERT_NEAR((*ours)[i], (*reference)[i], 1e-4) << "at " << i;
        }
    }
}

TEST(Interpreter, RefusesModelsItCannotRun) {
    // Builds a model with one operator and one input, so that a case can vary just the operator,
    // the input type or a shape.
    const auto single = [](BuiltinOperator op, TensorType inputType, std::vector<int> inShape,
                           std::vector<int> outShape) {
        ModelWriter w;
        const int input = w.addTensor(inShape, {}, "input", inputType);
        const int output = w.addTensor(outShape, {}, "output");
        w.addOperator(op, {input}, {output});
        w.setInputs({input});
        w.setOutputs({output});
        return w.finish();
    };
    const Bytes good = single(BuiltinOperator::logistic, TensorType::float32, {1, 2, 2, 1}, {1, 2, 2, 1});
    // Shows that the helper's plain form is accepted. Without this, the refusals below could come
    // from a mistake shared by every model it builds.
    ASSERT_NE(interpreterFor(good), nullptr);

    Bytes truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    Bytes wrongIdentifier = good;
    // A FlatBuffers file keeps its four-character identifier in bytes 4 to 7, after the root
    // offset, so this spoils the identifier alone.
    wrongIdentifier[4] = 'X';
    ModelWriter constantIntoConv;
    {
        const int input = constantIntoConv.addTensor({1, 4, 4, 2}, {}, "input");
        // The 27 values fill 3 * 3 * 3 * 1 exactly, so the length is right; the mismatch is one
        // filter channel against the input's two.
        const int filter = constantIntoConv.addTensor({3, 3, 3, 1}, randomValues(27, 1), "filter");
        const int output = constantIntoConv.addTensor({1, 4, 4, 3}, {}, "output");
        constantIntoConv.addOperator(BuiltinOperator::conv2d, {input, filter}, {output});
        constantIntoConv.setInputs({input});
        constantIntoConv.setOutputs({output});
    }
    ModelWriter shortConstant;
    {
        const int input = shortConstant.addTensor({1, 2, 2, 3}, {}, "input");
        // The shape needs 1 * 2 * 2 * 3 = 12 values, but only 5 are stored.
        const int other = shortConstant.addTensor({1, 2, 2, 3}, randomValues(5, 1), "other");
        const int output = shortConstant.addTensor({1, 2, 2, 3}, {}, "output");
        shortConstant.addOperator(BuiltinOperator::add, {input, other}, {output});
        shortConstant.setInputs({input});
        shortConstant.setOutputs({output});
    }
    // Operators in the order given: the second reads what only the third writes.
    ModelWriter outOfOrder;
    {
        const int input = outOfOrder.addTensor({1, 2, 2, 1}, {}, "input");
        const int a = outOfOrder.addTensor({1, 2, 2, 1}, {}, "a");
        const int b = outOfOrder.addTensor({1, 2, 2, 1}, {}, "b");
        const int output = outOfOrder.addTensor({1, 2, 2, 1}, {}, "output");
        outOfOrder.addOperator(BuiltinOperator::relu, {input}, {a});
        outOfOrder.addOperator(BuiltinOperator::logistic, {b}, {output});
        outOfOrder.addOperator(BuiltinOperator::relu, {a}, {b});
        outOfOrder.setInputs({input});
        outOfOrder.setOutputs({output});
    }
    ModelWriter writtenTwice;
    {
        // Both operators read the input correctly and name the same output, so the second write is
        // the only thing wrong.
        const int input = writtenTwice.addTensor({1, 2, 2, 1}, {}, "input");
        const int output = writtenTwice.addTensor({1, 2, 2, 1}, {}, "output");
        writtenTwice.addOperator(BuiltinOperator::relu, {input}, {output});
        writtenTwice.addOperator(BuiltinOperator::logistic, {input}, {output});
        writtenTwice.setInputs({input});
        writtenTwice.setOutputs({output});
    }
    struct Case {
        const char* name;
        Bytes model;
    };
    const Case cases[] = {
        {"operator reading a tensor not yet written", outOfOrder.finish()},
        {"tensor written twice", writtenTwice.finish()},
        {"empty", {}},
        {"not a TFLite file", foundation::bytesFromString("just some text, not a flatbuffer at all")},
        {"truncated", truncated},
        {"wrong file identifier", wrongIdentifier},
        {"quantised input", single(BuiltinOperator::logistic, TensorType::uint8, {1, 2, 2, 1}, {1, 2, 2, 1})},
        {"unsupported operator",
         single(BuiltinOperator::tanh, TensorType::float32, {1, 2, 2, 1}, {1, 2, 2, 1})},
        {"concatenation",
         single(BuiltinOperator::concatenation, TensorType::float32, {1, 2, 2, 1}, {1, 2, 2, 1})},
        {"output shape that does not follow",
         single(BuiltinOperator::relu, TensorType::float32, {1, 2, 2, 1}, {1, 2, 3, 1})},
        {"filter channels unlike the input's", constantIntoConv.finish()},
        {"constant shorter than its shape", shortConstant.finish()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(interpreterFor(c.model), nullptr);
    }
}

TEST(Interpreter, WritesBothOperatorCodesSoArmNNReadsTheFile) {
    // Arm NN of this system reads only the one-byte code; a file with only the int code would name
    // ADD (0) there for every operator.
    ModelWriter w;
    // A single element is enough: the logistic of 0 is 0.5, a result that shows the intended
    // operator was run.
    const int input = w.addTensor({1, 1, 1, 1}, {}, "input");
    const int output = w.addTensor({1, 1, 1, 1}, {}, "output");
    w.addOperator(BuiltinOperator::logistic, {input}, {output});
    w.setInputs({input});
    w.setOutputs({output});
    const auto result = ArmnnReference::runOnce(w.finish(), std::vector<float>{0.0f});
    ASSERT_TRUE(result.has_value());
    EXPECT_NEAR((*result)[0], 0.5f, 1e-6);
}

}  // namespace
}  // namespace tflite

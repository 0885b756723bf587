// Model files from outside (the bundle's model, once deciphered): a file that verifies and builds an
// interpreter has the tensors it says, and small models run on input of their own size.

#include "fuzz/support/FuzzSupport.h"
#include "platform/tflite/Interpreter.h"

namespace {

// Larger models are built and allocated but not run, to keep each run fast.
constexpr std::size_t kLargestRun = 1 << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::shared_ptr<const tflite::FlatBufferModel> model =
        tflite::FlatBufferModel::buildFromBuffer(std::span<const std::uint8_t>(data, size));
    if (!model) {
        return 0;
    }
    const tflite::ops::builtin::BuiltinOpResolver resolver;
    std::unique_ptr<tflite::Interpreter> interpreter;
    if (tflite::InterpreterBuilder(model, resolver)(&interpreter) != tflite::TfLiteStatus::ok) {
        FUZZ_CHECK(interpreter == nullptr);
        return 0;
    }
    FUZZ_CHECK(interpreter != nullptr);
    if (interpreter->allocateTensors() != tflite::TfLiteStatus::ok) {
        return 0;
    }
    std::size_t elements = 0;
    for (std::size_t i = 0; i < interpreter->inputs().size(); ++i) {
        float* input = interpreter->typedInputTensor<float>(i);
        FUZZ_CHECK(input != nullptr);
        const std::size_t count = interpreter->inputTensor(i)->elementCount;
        std::fill(input, input + count, 0.5f);
        elements += count;
    }
    for (std::size_t i = 0; i < interpreter->outputs().size(); ++i) {
        FUZZ_CHECK(interpreter->typedOutputTensor<float>(i) != nullptr);
        elements += interpreter->outputTensor(i)->elementCount;
    }
    if (elements <= kLargestRun) {
        (void)interpreter->invoke();
    }
    return 0;
}

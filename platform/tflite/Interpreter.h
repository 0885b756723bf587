#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/tflite/Model.h"
#include "platform/tflite/OpResolver.h"

namespace tflite {

enum class TfLiteStatus { ok, error };

// TFLite's tensor element types (the values of the file format).
enum class TensorType : std::int8_t {
    float32 = 0,
    float16 = 1,
    int32 = 2,
    uint8 = 3,
    int64 = 4,
    string = 5,
    boolean = 6,
    int16 = 7,
    complex64 = 8,
    int8 = 9,
};

// One tensor of the primary subgraph as the interpreter holds it. Only the subgraph's inputs and
// outputs have memory of their own (after allocateTensors); the rest live inside the XNNPACK
// runtime, and constant tensors point at the model's buffers.
struct Tensor {
    TensorType type = TensorType::float32;
    std::vector<int> dims;
    std::string name;
    // Null until allocated, and always null for intermediate tensors.
    float* data = nullptr;
    std::size_t elementCount = 0;
};

// Runs the primary subgraph of a model on XNNPACK, one thread, as TFLite's CPU delegate would.
//
// Built by InterpreterBuilder, which has already checked the model (float tensors with static
// shapes, every operator supported, indices in range). allocateTensors() builds the XNNPACK
// subgraph (one value per tensor; constant tensors as static data) and its runtime, and gives the
// inputs and outputs their memory; invoke() runs it. Not thread-safe: one thread at a time, and the
// output stays valid until the next invoke(). The interpreter keeps the model alive.
class Interpreter {
public:
    ~Interpreter();
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    [[nodiscard]] TfLiteStatus allocateTensors();
    [[nodiscard]] TfLiteStatus invoke();

    [[nodiscard]] const std::vector<int>& inputs() const { return inputs_; }
    [[nodiscard]] const std::vector<int>& outputs() const { return outputs_; }
    [[nodiscard]] std::size_t tensorsSize() const { return tensors_.size(); }
    // Null for an index out of range.
    [[nodiscard]] const Tensor* tensor(int index) const;
    [[nodiscard]] const Tensor* inputTensor(std::size_t position) const;
    [[nodiscard]] const Tensor* outputTensor(std::size_t position) const;

    // The data of an input or output as T; null when missing, not allocated or of another type.
    template <typename T>
    [[nodiscard]] T* typedInputTensor(std::size_t position);
    template <typename T>
    [[nodiscard]] T* typedOutputTensor(std::size_t position);

private:
    friend class InterpreterBuilder;
    struct Node;
    struct Runtime;

    Interpreter() = default;
    [[nodiscard]] float* floatData(const Tensor* tensor);

    std::shared_ptr<const FlatBufferModel> model_;
    std::vector<Tensor> tensors_;
    // The constant data of each tensor (empty for the others), copied out of the model so that
    // XNNPACK reads aligned floats.
    std::vector<std::vector<float>> constants_;
    std::vector<int> inputs_;
    std::vector<int> outputs_;
    std::vector<Node> nodes_;
    std::vector<std::vector<float>> ioStorage_;
    std::unique_ptr<Runtime> runtime_;
};

template <>
inline float* Interpreter::typedInputTensor<float>(std::size_t position) {
    return floatData(inputTensor(position));
}
template <>
inline float* Interpreter::typedOutputTensor<float>(std::size_t position) {
    return floatData(outputTensor(position));
}

// Builds an interpreter for a model and an op resolver, as TFLite's builder does:
// `InterpreterBuilder(model, resolver)(&interpreter)`. Fails (leaving the pointer null) for a model
// with no subgraph, a tensor that is not float32 or has no static shape, a constant whose buffer
// does not match its shape, an operator the resolver does not support or whose inputs, outputs or
// options do not fit it.
class InterpreterBuilder {
public:
    InterpreterBuilder(std::shared_ptr<const FlatBufferModel> model,
                       const ops::builtin::BuiltinOpResolver& resolver);

    [[nodiscard]] TfLiteStatus operator()(std::unique_ptr<Interpreter>* interpreter);

private:
    std::shared_ptr<const FlatBufferModel> model_;
    const ops::builtin::BuiltinOpResolver& resolver_;
};

}  // namespace tflite

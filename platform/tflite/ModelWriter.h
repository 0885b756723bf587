#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/tflite/Interpreter.h"
#include "platform/tflite/OpResolver.h"

namespace tflite {

enum class Padding : std::int8_t { same = 0, valid = 1 };
enum class Activation : std::int8_t { none = 0, relu = 1, reluN1To1 = 2, relu6 = 3, tanh = 4 };

// The options of one operator; each operator writes the ones its options table has.
struct OperatorOptions {
    Padding padding = Padding::same;
    int strideW = 1;
    int strideH = 1;
    int dilationW = 1;
    int dilationH = 1;
    int depthMultiplier = 1;
    Activation activation = Activation::none;
};

// Writes a one-subgraph TFLite file: tensors (constants each with a buffer of their own, buffer 0
// the empty one as TFLite's converter leaves it), operators in execution order, the subgraph's
// inputs and outputs. Operator codes are written both as the byte and as the int, so readers of
// either generation read them. The writer checks nothing: tests write broken models with it on
// purpose. A plain value; one thread at a time.
class ModelWriter {
public:
    // The tensor's index. A constant's data is written as little-endian floats.
    int addTensor(std::vector<int> shape,
                  std::span<const float> constant = {},
                  std::string name = {},
                  TensorType type = TensorType::float32);
    void addOperator(BuiltinOperator op,
                     std::vector<int> inputs,
                     std::vector<int> outputs,
                     const OperatorOptions& options = {});
    void setInputs(std::vector<int> inputs) { inputs_ = std::move(inputs); }
    void setOutputs(std::vector<int> outputs) { outputs_ = std::move(outputs); }
    void setDescription(std::string description) { description_ = std::move(description); }

    [[nodiscard]] Bytes finish() const;

private:
    struct TensorEntry {
        std::vector<int> shape;
        std::vector<float> constant;
        std::string name;
        TensorType type;
    };
    struct OperatorEntry {
        BuiltinOperator op;
        std::vector<int> inputs;
        std::vector<int> outputs;
        OperatorOptions options;
    };

    std::vector<TensorEntry> tensors_;
    std::vector<OperatorEntry> operators_;
    std::vector<int> inputs_;
    std::vector<int> outputs_;
    std::string description_;
};

}  // namespace tflite

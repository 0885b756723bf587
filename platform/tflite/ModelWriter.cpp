/*
 * Collects tensors and operators as plain entries and turns them into a serialized TFLite model in
 * one pass. Operators and the subgraph's inputs and outputs refer to tensors by the index
 * addTensor returned. finish() works from the leaves up, because FlatBuffers wants strings,
 * vectors and child tables complete before the table that points at them is started: buffers and
 * tensors first, then operators, operator codes, the subgraph and the model.
 */
#include "platform/tflite/ModelWriter.h"

#include <algorithm>
#include <map>

#include "model_generated.h"

namespace tflite {

int ModelWriter::addTensor(std::vector<int> shape,
                           std::span<const float> constant,
                           std::string name,
                           TensorType type) {
    tensors_.push_back(
        {std::move(shape), std::vector<float>(constant.begin(), constant.end()), std::move(name), type});
    return static_cast<int>(tensors_.size()) - 1;
}

void ModelWriter::addOperator(BuiltinOperator op,
                              std::vector<int> inputs,
                              std::vector<int> outputs,
                              const OperatorOptions& options) {
    operators_.push_back({op, std::move(inputs), std::move(outputs), options});
}

// Reads the entries without changing them, so it may be called again, also after more entries were
// added.
Bytes ModelWriter::finish() const {
    flatbuffers::FlatBufferBuilder builder(1 << 16);

    std::vector<flatbuffers::Offset<schema::Buffer>> buffers;
    // Buffer 0 has no data; tensors without constant data keep bufferIndex 0 and so point at it.
    buffers.push_back(schema::CreateBuffer(builder));
    std::vector<flatbuffers::Offset<schema::Tensor>> tensors;
    for (const auto& tensor : tensors_) {
        std::uint32_t bufferIndex = 0;
        if (!tensor.constant.empty()) {
            const auto byteCount = tensor.constant.size() * sizeof(float);
            // The alignment request has to come right before the vector it is for. 16 matches the
            // words FlatBufferModel stores a file in, so the data is still aligned once loaded.
            builder.ForceVectorAlignment(byteCount, sizeof(std::uint8_t), 16);
            const auto data = builder.CreateVector(
                reinterpret_cast<const std::uint8_t*>(tensor.constant.data()), byteCount);
            bufferIndex = static_cast<std::uint32_t>(buffers.size());
            buffers.push_back(schema::CreateBuffer(builder, data));
        }
        // An unnamed tensor is called after its own index, as the vector does not hold it yet: the
        // third one becomes "t2".
        tensors.push_back(schema::CreateTensor(
            builder, builder.CreateVector(tensor.shape), static_cast<schema::TensorType>(tensor.type),
            bufferIndex,
            builder.CreateString(tensor.name.empty() ? "t" + std::to_string(tensors.size()) : tensor.name)));
    }

    std::vector<BuiltinOperator> codes;
    std::vector<flatbuffers::Offset<schema::Operator>> operators;
    for (const auto& entry : operators_) {
        auto found = std::find(codes.begin(), codes.end(), entry.op);
        // Taken before push_back, which may invalidate the iterator. For a new code the search
        // ends at end(), so the index is the slot the code is about to get: conv2d, relu, conv2d
        // give 0, 1, 0.
        const auto codeIndex = static_cast<std::uint32_t>(found - codes.begin());
        if (found == codes.end()) {
            codes.push_back(entry.op);
        }
        const auto& o = entry.options;
        const auto activation = static_cast<schema::ActivationFunctionType>(o.activation);
        const auto padding = static_cast<schema::Padding>(o.padding);
        // Stays NONE with a null offset for the operators that carry no options here: logistic,
        // relu and tanh.
        auto optionsType = schema::BuiltinOptions_NONE;
        flatbuffers::Offset<void> options;
        switch (entry.op) {
            case BuiltinOperator::conv2d:
                optionsType = schema::BuiltinOptions_Conv2DOptions;
                options = schema::CreateConv2DOptions(builder, padding, o.strideW, o.strideH, activation,
                                                      o.dilationW, o.dilationH)
                              .Union();
                break;
            case BuiltinOperator::depthwiseConv2d:
                optionsType = schema::BuiltinOptions_DepthwiseConv2DOptions;
                options = schema::CreateDepthwiseConv2DOptions(builder, padding, o.strideW, o.strideH,
                                                               o.depthMultiplier, activation, o.dilationW,
                                                               o.dilationH)
                              .Union();
                break;
            case BuiltinOperator::add:
                optionsType = schema::BuiltinOptions_AddOptions;
                options = schema::CreateAddOptions(builder, activation).Union();
                break;
            case BuiltinOperator::mul:
                optionsType = schema::BuiltinOptions_MulOptions;
                options = schema::CreateMulOptions(builder, activation).Union();
                break;
            case BuiltinOperator::concatenation:
                optionsType = schema::BuiltinOptions_ConcatenationOptions;
                // The axis is fixed at 3, the channels of an NHWC tensor; OperatorOptions has no
                // field for it.
                options = schema::CreateConcatenationOptions(builder, 3, activation).Union();
                break;
            case BuiltinOperator::logistic:
            case BuiltinOperator::relu:
            case BuiltinOperator::tanh:
                break;
        }
        operators.push_back(schema::CreateOperator(builder, codeIndex, builder.CreateVector(entry.inputs),
                                                   builder.CreateVector(entry.outputs), optionsType,
                                                   options));
    }

    std::vector<flatbuffers::Offset<schema::OperatorCode>> operatorCodes;
    for (const auto code : codes) {
        const auto value = static_cast<std::int32_t>(code);
        // The byte field cannot hold more than 127, so larger codes are capped there while the int
        // field carries the full value. The enum's largest code is 28, so both fields are equal
        // for its members.
        operatorCodes.push_back(schema::CreateOperatorCode(builder,
                                                           static_cast<std::int8_t>(std::min(value, 127)), 0,
                                                           1, static_cast<schema::BuiltinOperator>(value)));
    }

    const auto subgraph = schema::CreateSubGraph(
        builder, builder.CreateVector(tensors), builder.CreateVector(inputs_), builder.CreateVector(outputs_),
        builder.CreateVector(operators), builder.CreateString("main"));
    const std::vector<flatbuffers::Offset<schema::SubGraph>> subgraphs{subgraph};
    // Version 3 is the format's current schema version.
    const auto model =
        schema::CreateModel(builder, 3, builder.CreateVector(operatorCodes), builder.CreateVector(subgraphs),
                            builder.CreateString(description_), builder.CreateVector(buffers));
    // Adds the file identifier that VerifyModelBuffer looks for when the bytes are read back.
    schema::FinishModelBuffer(builder, model);
    return Bytes(builder.GetBufferPointer(), builder.GetBufferPointer() + builder.GetSize());
}

}  // namespace tflite

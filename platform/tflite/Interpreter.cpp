/*
 * Turns a TensorFlow Lite model into an XNNPACK graph and runs it on float tensors.
 * InterpreterBuilder checks the model's first subgraph and copies it into an Interpreter's
 * tensors, constants and nodes; allocateTensors() translates these into an XNNPACK runtime and
 * gives the graph's inputs and outputs their buffers; invoke() runs it. Callers therefore build,
 * allocate, fill the inputs, invoke and read the outputs. One index names a tensor in tensors_, in
 * constants_ and among XNNPACK's value ids; an empty entry in constants_ marks a tensor whose
 * value comes at run time.
 */
#include "platform/tflite/Interpreter.h"

#include <xnnpack.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include "model_generated.h"

namespace tflite {

namespace {

// Past this a tensor is certainly not one of ours, and sizes stay far from overflow.
constexpr std::size_t kMaxElements = std::size_t{1} << 24;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The local static makes this run once per process, even with several threads. A failure is
// remembered too: later calls return false without trying again.
bool initializeXnnpack() {
    static const bool initialized = xnn_initialize(nullptr) == xnn_status_success;
    return initialized;
}

// The range an operator's output is clamped to, which is how a fused activation is expressed to
// XNNPACK. The infinite defaults mean no clamping.
struct Bounds {
    float min = -kInfinity;
    float max = kInfinity;
};

// None means an activation that cannot be written as a clamp or is not handled here; the builder
// then refuses the model.
std::optional<Bounds> boundsOf(schema::ActivationFunctionType activation) {
    switch (activation) {
        case schema::ActivationFunctionType_NONE:
            return Bounds{};
        case schema::ActivationFunctionType_RELU:
            return Bounds{0, kInfinity};
        case schema::ActivationFunctionType_RELU_N1_TO_1:
            return Bounds{-1, 1};
        case schema::ActivationFunctionType_RELU6:
            return Bounds{0, 6};
        default:
            return std::nullopt;
    }
}

// The shape two operands broadcast to (numpy's rule, aligned at the innermost dimension), or none.
std::optional<std::vector<int>> broadcastShape(const std::vector<int>& x, const std::vector<int>& y) {
    // The shorter shape is read as if padded with ones in front: {1, 8, 8, 16} and {16} give {1,
    // 8, 8, 16}, while {4, 3} and {4} fail at 3 against 4. After the check the two sizes are equal
    // or one of them is 1, so the larger is the result.
    const std::size_t rank = std::max(x.size(), y.size());
    std::vector<int> shape(rank);
    for (std::size_t i = 0; i < rank; ++i) {
        const int a = i < rank - x.size() ? 1 : x[i - (rank - x.size())];
        const int b = i < rank - y.size() ? 1 : y[i - (rank - y.size())];
        if (a != b && a != 1 && b != 1) {
            return std::nullopt;
        }
        shape[i] = std::max(a, b);
    }
    return shape;
}

// The output size along one axis. With "same" padding only the stride counts: 224 at stride 2
// gives 225 / 2 = 112. Otherwise the dilated kernel must fit inside the input: kernel 3 at
// dilation 1 covers 3, so 224 gives 221 / 2 + 1 = 111. A kernel larger than the input gives 0,
// which matches no tensor, as dimensions are at least 1.
int convolvedSize(int input, int kernel, int stride, int dilation, bool same) {
    if (same) {
        return (input + stride - 1) / stride;
    }
    const int effective = (kernel - 1) * dilation + 1;
    return input < effective ? 0 : (input - effective) / stride + 1;
}

}  // namespace

// One operator after checking. allocateTensors() uses its indices without testing their range
// again, so only the builder's checks stand between a model file and those accesses. The stride,
// dilation and multiplier fields matter to convolutions alone.
struct Interpreter::Node {
    BuiltinOperator op = BuiltinOperator::add;
    std::vector<int> inputs;
    std::vector<int> outputs;
    Bounds bounds;
    bool samePadding = false;
    int strideW = 1;
    int strideH = 1;
    int dilationW = 1;
    int dilationH = 1;
    int depthMultiplier = 1;
};

// Owns the XNNPACK runtime. The pointer may still be null when creation fails, hence the test in
// the destructor.
struct Interpreter::Runtime {
    xnn_runtime_t runtime = nullptr;
    ~Runtime() {
        if (runtime) {
            xnn_delete_runtime(runtime);
        }
    }
};

namespace {

// Deletes the subgraph on every way out of allocateTensors(), success included: once the runtime
// is created it no longer needs the subgraph.
struct SubgraphHandle {
    xnn_subgraph_t subgraph = nullptr;
    ~SubgraphHandle() {
        if (subgraph) {
            xnn_delete_subgraph(subgraph);
        }
    }
};

}  // namespace

// Defined here, where Node and Runtime are complete types; the members that hold them could not be
// destroyed where they are only declared.
Interpreter::~Interpreter() = default;

const Tensor* Interpreter::tensor(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= tensors_.size()) {
        return nullptr;
    }
    return &tensors_[index];
}

// Maps a position in the graph's input list to a tensor: with inputs_ = {7}, position 0 is tensor
// 7 and position 1 gives null.
const Tensor* Interpreter::inputTensor(std::size_t position) const {
    return position < inputs_.size() ? tensor(inputs_[position]) : nullptr;
}

const Tensor* Interpreter::outputTensor(std::size_t position) const {
    return position < outputs_.size() ? tensor(outputs_[position]) : nullptr;
}

// Null before allocateTensors() has succeeded, and also for constants and intermediate results,
// since buffers are handed out only to the graph's inputs and outputs.
float* Interpreter::floatData(const Tensor* tensor) {
    if (!tensor || tensor->type != TensorType::float32) {
        return nullptr;
    }
    return tensor->data;
}

// Builds the runtime once; a further call succeeds at once and leaves the buffers where they are.
// The steps depend on each other: values are defined before the nodes that use them, and the
// runtime is created before its buffers are set. After a failure runtime_ is still null, so the
// call can be repeated.
TfLiteStatus Interpreter::allocateTensors() {
    if (runtime_) {
        return TfLiteStatus::ok;
    }
    if (!initializeXnnpack()) {
        return TfLiteStatus::error;
    }
    SubgraphHandle handle;
    // Reserving one external id per tensor lets each tensor's index serve as its value id, so
    // nodes can pass their indices straight through.
    if (xnn_create_subgraph(static_cast<std::uint32_t>(tensors_.size()), 0, &handle.subgraph) !=
        xnn_status_success) {
        return TfLiteStatus::error;
    }

    // Only tensors that the graph or a node refers to are defined; the ids of the others stay
    // reserved but empty. A negative input index stands for an optional input left out.
    std::vector<bool> used(tensors_.size(), false);
    for (const int index : inputs_) {
        used[index] = true;
    }
    for (const int index : outputs_) {
        used[index] = true;
    }
    for (const auto& node : nodes_) {
        for (const int index : node.inputs) {
            if (index >= 0) {
                used[index] = true;
            }
        }
        for (const int index : node.outputs) {
            used[index] = true;
        }
    }
    for (std::size_t i = 0; i < tensors_.size(); ++i) {
        if (!used[i]) {
            continue;
        }
        std::uint32_t flags = 0;
        // The flags mark values whose memory the caller side supplies. A tensor in both lists gets
        // both flags; one in neither is a constant or an intermediate that XNNPACK places itself.
        for (const int index : inputs_) {
            flags |= static_cast<std::size_t>(index) == i ? XNN_VALUE_FLAG_EXTERNAL_INPUT : 0;
        }
        for (const int index : outputs_) {
            flags |= static_cast<std::size_t>(index) == i ? XNN_VALUE_FLAG_EXTERNAL_OUTPUT : 0;
        }
        std::vector<std::size_t> dims(tensors_[i].dims.begin(), tensors_[i].dims.end());
        // XNNPACK keeps this pointer rather than a copy, so constants_ must stay unchanged for as
        // long as the runtime lives. Null marks a value computed or supplied at run time.
        const void* data = constants_[i].empty() ? nullptr : constants_[i].data();
        std::uint32_t id = 0;
        if (xnn_define_tensor_value(handle.subgraph, xnn_datatype_fp32, dims.size(), dims.data(), data,
                                    static_cast<std::uint32_t>(i), flags, &id) != xnn_status_success) {
            return TfLiteStatus::error;
        }
    }

    for (const auto& node : nodes_) {
        const auto in = [&](std::size_t k) {
            return k < node.inputs.size() && node.inputs[k] >= 0 ? static_cast<std::uint32_t>(node.inputs[k])
                                                                 : XNN_INVALID_VALUE_ID;
        };
        const auto out = static_cast<std::uint32_t>(node.outputs[0]);
        const std::uint32_t paddingFlags = node.samePadding ? XNN_FLAG_TENSORFLOW_SAME_PADDING : 0;
        // Starts as a failure, so an operator that no case defines ends in an error instead of
        // being left out of the graph.
        xnn_status status = xnn_status_invalid_parameter;
        switch (node.op) {
            case BuiltinOperator::conv2d: {
                const auto& filter = tensors_[node.inputs[1]].dims;
                // The filter is laid out as output channels, height, width, input channels. The
                // four explicit paddings are 0 because "same" padding is requested by flag, which
                // has XNNPACK derive the amounts from the input size. The 1 before the channel
                // counts is the number of groups.
                status = xnn_define_convolution_2d(handle.subgraph, 0, 0, 0, 0, filter[1], filter[2],
                                                   node.strideH, node.strideW, node.dilationH, node.dilationW,
                                                   1, filter[3], filter[0], node.bounds.min, node.bounds.max,
                                                   in(0), in(1), in(2), out, paddingFlags);
                break;
            }
            case BuiltinOperator::depthwiseConv2d: {
                const auto& filter = tensors_[node.inputs[1]].dims;
                const auto& input = tensors_[node.inputs[0]].dims;
                // Here the filter's last dimension is input channels times multiplier: 16 input
                // channels with multiplier 2 need 32. XNNPACK takes the two factors separately, so
                // the channel count is read from the input tensor.
                status = xnn_define_depthwise_convolution_2d(
                    handle.subgraph, 0, 0, 0, 0, filter[1], filter[2], node.strideH, node.strideW,
                    node.dilationH, node.dilationW, node.depthMultiplier, input[3], node.bounds.min,
                    node.bounds.max, in(0), in(1), in(2), out, paddingFlags);
                break;
            }
            case BuiltinOperator::add:
                status =
                    xnn_define_add2(handle.subgraph, node.bounds.min, node.bounds.max, in(0), in(1), out, 0);
                break;
            case BuiltinOperator::mul:
                status = xnn_define_multiply2(handle.subgraph, node.bounds.min, node.bounds.max, in(0), in(1),
                                              out, 0);
                break;
            case BuiltinOperator::logistic:
                status = xnn_define_sigmoid(handle.subgraph, in(0), out, 0);
                break;
            case BuiltinOperator::relu:
                // The range is written out because the builder does not set the node's bounds for
                // a separate relu; they would still be infinite.
                status = xnn_define_clamp(handle.subgraph, 0, kInfinity, in(0), out, 0);
                break;
            case BuiltinOperator::concatenation:
            case BuiltinOperator::tanh:
                break;
        }
        if (status != xnn_status_success) {
            return TfLiteStatus::error;
        }
    }

    auto runtime = std::make_unique<Runtime>();
    // No thread pool: the model runs on the calling thread only.
    if (xnn_create_runtime_v2(handle.subgraph, nullptr, 0, &runtime->runtime) != xnn_status_success) {
        return TfLiteStatus::error;
    }

    // XNNPACK may read a little past the end of its inputs (XNN_EXTRA_BYTES).
    constexpr std::size_t kSlack = (XNN_EXTRA_BYTES + sizeof(float) - 1) / sizeof(float);
    std::vector<xnn_external_value> externals;
    ioStorage_.clear();
    // The first visit to a tensor gives it a buffer, and a second one, when it is listed twice,
    // reuses it. The zero-filled slack lies behind elementCount, so users of the tensor do not see
    // it.
    for (const auto* list : {&inputs_, &outputs_}) {
        for (const int index : *list) {
            auto& tensor = tensors_[index];
            if (!tensor.data) {
                ioStorage_.emplace_back(tensor.elementCount + kSlack, 0.0f);
                tensor.data = ioStorage_.back().data();
            }
            externals.push_back({static_cast<std::uint32_t>(index), tensor.data});
        }
    }
    if (xnn_setup_runtime(runtime->runtime, externals.size(), externals.data()) != xnn_status_success) {
        // The pointers lead into ioStorage_, so they are reset together with it. Otherwise a later
        // call would take them for valid buffers and skip allocation.
        for (auto& tensor : tensors_) {
            tensor.data = nullptr;
        }
        ioStorage_.clear();
        return TfLiteStatus::error;
    }
    // Stored last, so a non-null runtime_ means that the buffers are set up and invoke() may run.
    runtime_ = std::move(runtime);
    return TfLiteStatus::ok;
}

// Reads the inputs from, and writes the outputs to, the buffers set in allocateTensors(). Each run
// overwrites the previous outputs, so copy what must outlast it.
TfLiteStatus Interpreter::invoke() {
    if (!runtime_) {
        return TfLiteStatus::error;
    }
    return xnn_invoke_runtime(runtime_->runtime) == xnn_status_success ? TfLiteStatus::ok
                                                                       : TfLiteStatus::error;
}

InterpreterBuilder::InterpreterBuilder(std::shared_ptr<const FlatBufferModel> model,
                                       const ops::builtin::BuiltinOpResolver& resolver)
    : model_(std::move(model)), resolver_(resolver) {}

namespace {

// A list absent from the file reads as an empty one, which the builder's checks on inputs and
// outputs then refuse.
std::vector<int> indexList(const flatbuffers::Vector<std::int32_t>* list) {
    return list ? std::vector<int>(list->begin(), list->end()) : std::vector<int>{};
}

}  // namespace

// Clears the result first and fills it only at the very end, so on any error after the null check
// the caller holds a null interpreter, not a partly built one.
TfLiteStatus InterpreterBuilder::operator()(std::unique_ptr<Interpreter>* result) {
    if (!result) {
        return TfLiteStatus::error;
    }
    result->reset();
    if (!model_) {
        return TfLiteStatus::error;
    }
    const schema::Model* model = model_->model();
    if (!model->subgraphs() || model->subgraphs()->size() == 0 || !model->buffers()) {
        return TfLiteStatus::error;
    }
    const schema::SubGraph* subgraph = model->subgraphs()->Get(0);
    if (!subgraph->tensors() || !subgraph->operators()) {
        return TfLiteStatus::error;
    }

    std::unique_ptr<Interpreter> interpreter(new Interpreter);
    interpreter->model_ = model_;
    const auto count = static_cast<int>(subgraph->tensors()->size());
    for (const schema::Tensor* source : *subgraph->tensors()) {
        Tensor tensor;
        tensor.type = static_cast<TensorType>(source->type());
        if (tensor.type != TensorType::float32 || !source->shape() || source->shape()->size() == 0 ||
            source->shape()->size() > XNN_MAX_TENSOR_DIMS) {
            return TfLiteStatus::error;
        }
        std::size_t elements = 1;
        for (const std::int32_t dim : *source->shape()) {
            // Tested before the product is stored: elements is at most 2^24 and dim below 2^31, so
            // the product stays below 2^55. A shape of {4096, 4096} just reaches the limit; one
            // more dimension of 2 is refused.
            if (dim <= 0 || elements * static_cast<std::size_t>(dim) > kMaxElements) {
                return TfLiteStatus::error;
            }
            elements *= static_cast<std::size_t>(dim);
            tensor.dims.push_back(dim);
        }
        tensor.elementCount = elements;
        if (source->name()) {
            tensor.name = source->name()->str();
        }
        if (source->buffer() >= model->buffers()->size()) {
            return TfLiteStatus::error;
        }
        std::vector<float> constant;
        const schema::Buffer* buffer = model->buffers()->Get(source->buffer());
        // A buffer with data makes the tensor a constant, and its size must match the shape
        // exactly: {2, 3} needs 24 bytes. An empty buffer leaves the constant empty, which is how
        // isVariable recognises run-time tensors.
        if (buffer->data() && buffer->data()->size() > 0) {
            if (buffer->data()->size() != elements * sizeof(float)) {
                return TfLiteStatus::error;
            }
            constant.resize(elements);
            // Copied because the file holds plain bytes, while the floats need their own aligned
            // storage.
            std::memcpy(constant.data(), buffer->data()->data(), elements * sizeof(float));
        }
        // Both vectors grow together, here and where a bias is added, because the same index is
        // used in both.
        interpreter->tensors_.push_back(std::move(tensor));
        interpreter->constants_.push_back(std::move(constant));
    }

    const auto& tensors = interpreter->tensors_;
    const auto& constants = interpreter->constants_;
    // count stays at the number of tensors in the file. Biases added below get higher indices, so
    // no index read from the file can name one.
    const auto inRange = [&](int index) { return index >= 0 && index < count; };
    const auto isVariable = [&](int index) { return inRange(index) && constants[index].empty(); };
    interpreter->inputs_ = indexList(subgraph->inputs());
    interpreter->outputs_ = indexList(subgraph->outputs());
    if (interpreter->inputs_.empty() || interpreter->outputs_.empty()) {
        return TfLiteStatus::error;
    }
    for (const int index : interpreter->inputs_) {
        if (!isVariable(index)) {
            return TfLiteStatus::error;
        }
    }
    for (const int index : interpreter->outputs_) {
        if (!isVariable(index)) {
            return TfLiteStatus::error;
        }
    }

    // What has a value when the next operator runs: the inputs, the constants and what earlier
    // operators wrote. Reading anything else (or writing a tensor twice) is a model out of order.
    std::vector<bool> ready(count, false);
    for (int i = 0; i < count; ++i) {
        ready[i] = !constants[i].empty();
    }
    for (const int index : interpreter->inputs_) {
        ready[index] = true;
    }
    for (const schema::Operator* op : *subgraph->operators()) {
        if (!model->operator_codes() || op->opcode_index() >= model->operator_codes()->size()) {
            return TfLiteStatus::error;
        }
        const schema::OperatorCode* code = model->operator_codes()->Get(op->opcode_index());
        // Files of older writers set only the byte; newer ones set both, and the larger one counts.
        const std::int32_t builtin = std::max<std::int32_t>(code->deprecated_builtin_code(),
                                                            static_cast<std::int32_t>(code->builtin_code()));
        if (code->custom_code() || !resolver_.supports(builtin)) {
            return TfLiteStatus::error;
        }
        Interpreter::Node node;
        node.op = static_cast<BuiltinOperator>(builtin);
        node.inputs = indexList(op->inputs());
        node.outputs = indexList(op->outputs());
        // The single output must be a run-time tensor, as writing to a constant would change the
        // weights.
        if (node.outputs.size() != 1 || !isVariable(node.outputs[0]) || node.inputs.empty()) {
            return TfLiteStatus::error;
        }
        // Copies: a conversion may add a tensor (a zero bias), which moves the others.
        const std::vector<int> output = tensors[node.outputs[0]].dims;
        // Returns a copy for the same reason: a reference into tensors_ would dangle once a bias
        // is appended.
        const auto shapeOf = [&](std::size_t k) { return tensors[node.inputs[k]].dims; };

        switch (node.op) {
            case BuiltinOperator::conv2d:
            case BuiltinOperator::depthwiseConv2d: {
                const bool depthwise = node.op == BuiltinOperator::depthwiseConv2d;
                if (node.inputs.size() < 2 || node.inputs.size() > 3 || !isVariable(node.inputs[0]) ||
                    !inRange(node.inputs[1]) || constants[node.inputs[1]].empty()) {
                    return TfLiteStatus::error;
                }
                schema::Padding padding;
                schema::ActivationFunctionType activation;
                if (depthwise) {
                    const auto* options = op->builtin_options_as_DepthwiseConv2DOptions();
                    if (!options) {
                        return TfLiteStatus::error;
                    }
                    padding = options->padding();
                    activation = options->fused_activation_function();
                    node.strideW = options->stride_w();
                    node.strideH = options->stride_h();
                    node.dilationW = options->dilation_w_factor();
                    node.dilationH = options->dilation_h_factor();
                    node.depthMultiplier = options->depth_multiplier();
                } else {
                    const auto* options = op->builtin_options_as_Conv2DOptions();
                    if (!options) {
                        return TfLiteStatus::error;
                    }
                    padding = options->padding();
                    activation = options->fused_activation_function();
                    node.strideW = options->stride_w();
                    node.strideH = options->stride_h();
                    node.dilationW = options->dilation_w_factor();
                    node.dilationH = options->dilation_h_factor();
                }
                const auto bounds = boundsOf(activation);
                // The limit of 64 also keeps the arithmetic in convolvedSize() within int: a
                // kernel side of at most 2^24 times 64 is 2^30.
                if (!bounds || (padding != schema::Padding_SAME && padding != schema::Padding_VALID) ||
                    node.strideW <= 0 || node.strideH <= 0 || node.dilationW <= 0 || node.dilationH <= 0 ||
                    node.strideW > 64 || node.strideH > 64 || node.dilationW > 64 || node.dilationH > 64) {
                    return TfLiteStatus::error;
                }
                node.bounds = *bounds;
                node.samePadding = padding == schema::Padding_SAME;
                const std::vector<int> input = shapeOf(0);
                const std::vector<int> filter = shapeOf(1);
                if (input.size() != 4 || filter.size() != 4 || output.size() != 4) {
                    return TfLiteStatus::error;
                }
                // Both filter layouts name the output channels, depthwise in the last dimension
                // and the ordinary one in the first. The bias needs one value per output channel.
                const int channels = depthwise ? filter[3] : filter[0];
                if (depthwise) {
                    if (filter[0] != 1 || node.depthMultiplier <= 0 ||
                        input[3] * node.depthMultiplier != filter[3]) {
                        return TfLiteStatus::error;
                    }
                } else if (filter[3] != input[3]) {
                    return TfLiteStatus::error;
                }
                // An optional bias can be left out in two ways, by listing two inputs or by a
                // negative third index; both reach the branch that adds one. A bias that is given
                // must be a constant.
                if (node.inputs.size() == 3 && node.inputs[2] >= 0) {
                    if (!inRange(node.inputs[2]) || constants[node.inputs[2]].empty() ||
                        tensors[node.inputs[2]].elementCount != static_cast<std::size_t>(channels)) {
                        return TfLiteStatus::error;
                    }
                } else {
                    // XNNPACK wants a bias: a zero one, as TFLite's delegate reads a missing bias.
                    node.inputs.resize(3);
                    node.inputs[2] = static_cast<int>(interpreter->tensors_.size());
                    interpreter->tensors_.push_back(
                        {TensorType::float32, {channels}, {}, nullptr, static_cast<std::size_t>(channels)});
                    interpreter->constants_.emplace_back(channels, 0.0f);
                }
                // The output shape stated in the file must be the one the convolution produces,
                // since the output buffer is sized from the file's shape.
                const std::vector<int> expected{
                    input[0],
                    convolvedSize(input[1], filter[1], node.strideH, node.dilationH, node.samePadding),
                    convolvedSize(input[2], filter[2], node.strideW, node.dilationW, node.samePadding),
                    channels};
                if (output != expected) {
                    return TfLiteStatus::error;
                }
                break;
            }
            case BuiltinOperator::add:
            case BuiltinOperator::mul: {
                if (node.inputs.size() != 2 || !inRange(node.inputs[0]) || !inRange(node.inputs[1])) {
                    return TfLiteStatus::error;
                }
                // Options absent from an add or mul mean no activation. A convolution without
                // options is refused instead, because its strides and padding have no substitute
                // here.
                const auto activation =
                    node.op == BuiltinOperator::add
                        ? (op->builtin_options_as_AddOptions()
                               ? op->builtin_options_as_AddOptions()->fused_activation_function()
                               : schema::ActivationFunctionType_NONE)
                        : (op->builtin_options_as_MulOptions()
                               ? op->builtin_options_as_MulOptions()->fused_activation_function()
                               : schema::ActivationFunctionType_NONE);
                const auto bounds = boundsOf(activation);
                const auto shape = broadcastShape(shapeOf(0), shapeOf(1));
                if (!bounds || !shape || *shape != output) {
                    return TfLiteStatus::error;
                }
                node.bounds = *bounds;
                break;
            }
            case BuiltinOperator::logistic:
            case BuiltinOperator::relu:
                // These work element by element, so the shapes must be equal; there is no
                // broadcasting with a single operand.
                if (node.inputs.size() != 1 || !isVariable(node.inputs[0]) || shapeOf(0) != output) {
                    return TfLiteStatus::error;
                }
                break;
            // Known to the enumeration but not translated to XNNPACK, so such a model already
            // fails here and not in allocateTensors().
            case BuiltinOperator::concatenation:
            case BuiltinOperator::tanh:
                return TfLiteStatus::error;
        }
        for (const int index : node.inputs) {
            // An index of count or more is a bias added above. It is a constant, so it has its
            // value, and ready has no entry for it.
            if (index >= 0 && index < count && !ready[index]) {
                return TfLiteStatus::error;
            }
        }
        // Also refuses an operator that writes to a graph input or to its own input, as both are
        // ready by now.
        if (ready[node.outputs[0]]) {
            return TfLiteStatus::error;
        }
        ready[node.outputs[0]] = true;
        interpreter->nodes_.push_back(std::move(node));
    }
    // An output that no operator wrote would never receive a value. One that is itself a graph
    // input passes, having been ready from the start.
    for (const int index : interpreter->outputs_) {
        if (!ready[index]) {
            return TfLiteStatus::error;
        }
    }
    *result = std::move(interpreter);
    return TfLiteStatus::ok;
}

}  // namespace tflite

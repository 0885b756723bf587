/*
 * Runs a TensorFlow Lite model through Arm NN's CpuRef backend, taking and returning flat float
 * vectors. create parses, optimises and loads the network once; run can then be called repeatedly
 * on the loaded network, and runOnce does both for a single input. Failures, including exceptions
 * from Arm NN, come back as a null pointer or nullopt.
 */
#include "tools/armnnreference/ArmnnReference.h"

#include <armnn/ArmNN.hpp>
#include <armnnTfLiteParser/ITfLiteParser.hpp>

#include <exception>

namespace tflite {

// Everything run needs after loading; the parser and the parsed network are released when create
// returns.
struct ArmnnReference::State {
    armnn::IRuntimePtr runtime{nullptr, &armnn::IRuntime::Destroy};
    armnn::NetworkId network = 0;
    armnn::BindingPointInfo input;
    armnn::BindingPointInfo output;
    std::vector<float> outputData;
};

ArmnnReference::ArmnnReference(std::unique_ptr<State> state) : state_(std::move(state)) {}

// The network is unloaded while the runtime still exists, since state_ is destroyed after this
// body. Exceptions stop here because one leaving a destructor would end the program.
ArmnnReference::~ArmnnReference() {
    if (state_ && state_->runtime) {
        try {
            state_->runtime->UnloadNetwork(state_->network);
        } catch (const std::exception&) {
        }
    }
}

std::unique_ptr<ArmnnReference> ArmnnReference::create(std::span<const std::uint8_t> model) {
    try {
        auto state = std::make_unique<State>();
        auto parser = armnnTfLiteParser::ITfLiteParser::Create();
        const std::vector<std::uint8_t> bytes(model.begin(), model.end());
        armnn::INetworkPtr network = parser->CreateNetworkFromBinary(bytes);
        // Names come from subgraph 0, and the first input and first output are the ones bound.
        const auto inputNames = parser->GetSubgraphInputTensorNames(0);
        const auto outputNames = parser->GetSubgraphOutputTensorNames(0);
        if (inputNames.empty() || outputNames.empty()) {
            return nullptr;
        }
        state->input = parser->GetNetworkInputBindingInfo(0, inputNames[0]);
        state->output = parser->GetNetworkOutputBindingInfo(0, outputNames[0]);

        state->runtime = armnn::IRuntime::Create(armnn::IRuntime::CreationOptions());
        armnn::IOptimizedNetworkPtr optimized =
            armnn::Optimize(*network, {armnn::Compute::CpuRef}, state->runtime->GetDeviceSpec());
        // LoadNetwork writes the identifier into state->network and takes over the optimised
        // network.
        if (!optimized ||
            state->runtime->LoadNetwork(state->network, std::move(optimized)) != armnn::Status::Success) {
            return nullptr;
        }
        // Sized once from the output's shape, because run lets Arm NN write straight into this
        // buffer.
        state->outputData.resize(state->output.second.GetNumElements());
        return std::unique_ptr<ArmnnReference>(new ArmnnReference(std::move(state)));
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::optional<std::vector<float>> ArmnnReference::run(std::span<const float> input) {
    try {
        // The tensor below is built from a bare pointer and the model's shape, so a shorter input
        // would be read past its end.
        if (input.size() != state_->input.second.GetNumElements()) {
            return std::nullopt;
        }
        const armnn::InputTensors inputs{
            {state_->input.first, armnn::ConstTensor(state_->input.second, input.data())}};
        // The output tensor points into the state's buffer, so calls on one instance must not
        // overlap.
        const armnn::OutputTensors outputs{
            {state_->output.first, armnn::Tensor(state_->output.second, state_->outputData.data())}};
        if (state_->runtime->EnqueueWorkload(state_->network, inputs, outputs) != armnn::Status::Success) {
            return std::nullopt;
        }
        // Returns a copy, so a later run does not change earlier results.
        return state_->outputData;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Loads the model anew on every call and releases it on return; for repeated inputs, create
// followed by run avoids that cost.
std::optional<std::vector<float>> ArmnnReference::runOnce(std::span<const std::uint8_t> model,
                                                          std::span<const float> input) {
    auto reference = create(model);
    return reference ? reference->run(input) : std::nullopt;
}

}  // namespace tflite

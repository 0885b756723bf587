#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace tflite {

// The same TFLite bytes run through Arm NN's TfLite parser on its CpuRef backend: an independent
// implementation of every operator, used by the tests as the reference and by the benchmark as the
// baseline. Never linked into the app. Arm NN reports failures by exceptions; they stop here and
// become a missing result. One model, its first input and first output; one thread at a time.
class ArmnnReference {
public:
    // None when Arm NN cannot parse, optimise or load the model.
    [[nodiscard]] static std::unique_ptr<ArmnnReference> create(std::span<const std::uint8_t> model);
    ~ArmnnReference();

    // The output for this input (which must have the input tensor's element count); none on failure.
    [[nodiscard]] std::optional<std::vector<float>> run(std::span<const float> input);

    // Parses, loads and runs once.
    [[nodiscard]] static std::optional<std::vector<float>> runOnce(std::span<const std::uint8_t> model,
                                                                   std::span<const float> input);

private:
    struct State;
    explicit ArmnnReference(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace tflite

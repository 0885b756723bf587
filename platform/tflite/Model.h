#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace tflite {

namespace schema {
struct Model;
}

// A TensorFlow Lite model read from bytes: the flatbuffer, kept in memory and verified once.
//
// The model owns a copy of the bytes, so the caller's buffer may go right after building. Every
// table the interpreter reads has passed the FlatBuffers verifier (offsets, vector lengths and
// strings inside the buffer, the "TFL3" identifier); what the verifier cannot know (tensor indices,
// shapes against buffer sizes) the interpreter checks when it is built. Immutable after building;
// any thread may read it.
class FlatBufferModel {
public:
    // None when the bytes are not a TFLite flatbuffer that verifies.
    [[nodiscard]] static std::unique_ptr<FlatBufferModel> buildFromBuffer(
        std::span<const std::uint8_t> bytes);

    FlatBufferModel(const FlatBufferModel&) = delete;
    FlatBufferModel& operator=(const FlatBufferModel&) = delete;

    [[nodiscard]] const schema::Model* model() const;
    [[nodiscard]] std::span<const std::uint8_t> bytes() const;

private:
    FlatBufferModel() = default;

    // 16-byte words, so that the buffers' data (aligned to 16 inside the file) stay aligned in memory.
    struct alignas(16) Word {
        std::uint8_t bytes[16];
    };
    std::vector<Word> storage_;
    std::size_t size_ = 0;
};

}  // namespace tflite

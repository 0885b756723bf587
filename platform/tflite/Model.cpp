/*
 * Copies a model's bytes into 16-byte-aligned words and verifies that copy, so callers get a model
 * only for bytes that passed.
 */
#include "platform/tflite/Model.h"

#include <cstring>

#include "model_generated.h"

namespace tflite {

std::unique_ptr<FlatBufferModel> FlatBufferModel::buildFromBuffer(std::span<const std::uint8_t> bytes) {
    // Beyond this the verifier's offsets (32-bit) cannot reach.
    if (bytes.empty() || bytes.size() >= FLATBUFFERS_MAX_BUFFER_SIZE) {
        return nullptr;
    }
    std::unique_ptr<FlatBufferModel> model(new FlatBufferModel);
    // Rounds up to whole words: 33 bytes take (33 + 15) / 16 = 3 words. size_ keeps the 33, so the
    // verifier and bytes() leave the padding out.
    model->storage_.resize((bytes.size() + sizeof(Word) - 1) / sizeof(Word));
    std::memcpy(model->storage_.data(), bytes.data(), bytes.size());
    model->size_ = bytes.size();

    const auto stored = model->bytes();
    flatbuffers::Verifier verifier(stored.data(), stored.size());
    if (!schema::VerifyModelBuffer(verifier)) {
        return nullptr;
    }
    return model;
}

const schema::Model* FlatBufferModel::model() const {
    return schema::GetModel(storage_.data());
}

std::span<const std::uint8_t> FlatBufferModel::bytes() const {
    return {reinterpret_cast<const std::uint8_t*>(storage_.data()), size_};
}

}  // namespace tflite

// Writes the palm-line model and its enciphered bundle resource:
//   zentrova_palmmodel <resources folder> [plain model path]
// The key text is the "palm"/"modelKey" setting of the folder's Settings.json.
#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "core/EncryptionModel.h"
#include "tools/palmmodel/PalmModel.h"

namespace {

// Writes beside the target and renames, so a failed write leaves an existing target untouched. The
// stream keeps its error state, so the one test of flush also covers a failed open or write; the
// inner block closes the file before the rename.
bool writeFile(const std::filesystem::path& path, const Bytes& bytes) {
    const auto temporary = path.string() + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file.flush()) {
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: " << argv[0] << " <resources folder> [plain model path]\n";
        return 2;
    }
    const std::filesystem::path resources = argv[1];
    std::ifstream settingsFile(resources / "Settings.json");
    // With exceptions off, a missing or malformed file yields a discarded value, which fails
    // is_object below and ends in the same message as a missing key. Each contains must precede
    // its lookup, because [] on a const object requires the key to exist.
    const auto settings = nlohmann::json::parse(settingsFile, nullptr, false);
    const auto* key = settings.is_object() && settings.contains("palm") && settings["palm"].is_object() &&
                              settings["palm"].contains("modelKey") &&
                              settings["palm"]["modelKey"].is_string()
                          ? &settings["palm"]["modelKey"]
                          : nullptr;
    if (!key) {
        std::cerr << "no palm.modelKey text in " << (resources / "Settings.json") << "\n";
        return 1;
    }
    const Bytes model = palmmodel::buildPalmLineModel();
    const auto enciphered = EncryptionModel::encryptModel(model, key->get<std::string>());
    // The order matters: the plain model is written only once the enciphered one is in place.
    if (!enciphered ||
        !writeFile(resources / "palm_recog_5lines_192_input_1_output_0_v3_encrypt", *enciphered) ||
        (argc > 2 && !writeFile(argv[2], model))) {
        std::cerr << "could not write the model\n";
        return 1;
    }
    return 0;
}

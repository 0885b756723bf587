/*
 * Turns an uploaded palm picture into a fixed reading whose figures vary with the picture. The
 * body is checked down to the upload record, the record is resolved to an address through the
 * stores, and the fetched picture is reduced to a digest. Bytes of that digest are folded into
 * number ranges and joined to the constant texts, one record per table row. A failed step returns
 * early with a bare status object.
 */
#include "tools/services/PalmReading.h"

#include <string>

namespace services {

namespace {

nlohmann::json status(const std::string& code) {
    return {{"status_result", {{"status_code", code}, {"status_msg", code}}}};
}

struct LineText {
    const char* line;
    const char* title;
    const char* points;
    const char* text;
    const char* later;
};

// The fixed reading; the figures are filled from the picture's digest.
constexpr LineText kLines[] = {
    {"heart", "Your heart line", "Warm,Loyal;Open,Generous",
     "A long, clear heart line tells of deep affection and a steady heart.",
     "Love grows where you give it time."},
    {"head", "Your head line", "Curious,Clear;Creative,Patient",
     "A straight head line shows a practical, focused mind that enjoys solving problems.",
     "Your best ideas come when you rest."},
    {"life", "Your life line", "Strong,Calm;Active,Hopeful",
     "A wide curve of the life line speaks of energy and a love of the outdoors.",
     "Keep your routines; they keep you well."},
};

}  // namespace

nlohmann::json palmReadingReply(const FaceStores& stores, const nlohmann::json& body) {
    const auto image = body.is_object() ? body.find("image") : body.end();
    if (!body.is_object() || image == body.end() || !image->is_object()) {
        return status("PARAM_ERROR");
    }
    const auto key = image->find("key");
    const auto tag = image->find("clound_tag");
    if (key == image->end() || !key->is_string() || tag == image->end() || !tag->is_number_integer()) {
        return status("PARAM_ERROR");
    }
    const auto url = stores.objectURL(tag->get<std::int64_t>(), key->get<std::string>());
    const auto picture = url ? fetchURL(*url) : std::nullopt;
    if (!picture) {
        return status("IMAGE_NOT_FOUND");
    }
    const std::string digest = md5Hex(*picture);
    // Reads one digest byte from its two hex digits, so index 3 takes characters 6 and 7.
    const auto byte = [&](std::size_t at) { return std::stoi(digest.substr(at * 2, 2), nullptr, 16); };
    nlohmann::json records = nlohmann::json::array();
    for (std::size_t i = 0; i < std::size(kLines); ++i) {
        const auto& line = kLines[i];
        // A byte is 0 to 255, so a score lies in 60 to 99: hex ff is 255, 255 % 40 is 15, and the
        // score is 75. The head line's figure folds byte 3 in the same way into 90 to 149.
        const int score = 60 + byte(i) % 40;
        // The head line's figure is an IQ (the wisdom slider's maximum is 150).
        const int figure = i == 1 ? 90 + byte(3) % 60 : score;
        nlohmann::json contents = {std::string(line.points) + "*" + line.title,
                                   std::to_string(figure) + "*" + line.text};
        // Compared through string_view because comparing two char pointers would compare
        // addresses, not text.
        if (std::string_view(line.line) == "life") {
            contents.push_back(std::string("Later*") + line.later);
            contents.push_back(std::to_string(figure) + "*" + line.later);
        }
        records.push_back({{"hand_line", line.line}, {"score", score}, {"contents", std::move(contents)}});
    }
    nlohmann::json reply = status("SUCCESS");
    reply["hand_info"] = std::move(records);
    return reply;
}

}  // namespace services

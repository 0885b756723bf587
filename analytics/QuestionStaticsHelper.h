#pragma once

#include <optional>
#include <string>
#include <string_view>

// Where a quiz was entered from; its event code is its raw value.
enum class QuesEnterType : int { HomeBanner = 1, HomeList = 2, QuesLIst = 3 };

// The entry of a raw value; none for anything but 1 to 3.
[[nodiscard]] constexpr std::optional<QuesEnterType> quesEnterTypeFromRaw(int rawValue) {
    if (rawValue < static_cast<int>(QuesEnterType::HomeBanner) ||
        rawValue > static_cast<int>(QuesEnterType::QuesLIst)) {
        return std::nullopt;
    }
    return static_cast<QuesEnterType>(rawValue);
}

// The quizzes' statistics record: the current quiz and its entry, which every quiz event carries.
// Each operation sends one protocol-104 event with object "1", tab = questionID and enter = the
// entry's code.
//
// One shared instance, created on first use. Main thread.
class QuestionStaticsHelper {
public:
    static QuestionStaticsHelper& shared();

    std::string questionID;
    QuesEnterType enterType = QuesEnterType::QuesLIst;

    void logEvent(std::string_view operateCode) const;
    void logPositionEvent(std::string_view operateCode,
                          std::string_view position,
                          std::string_view associate) const;
};

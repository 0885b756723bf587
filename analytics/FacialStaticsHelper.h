#pragma once

#include <optional>
#include <string>
#include <string_view>

// Where the user entered a face or palm feature; its event code is its raw value.
enum class FacialEnterType : int { Banner = 1, Tab = 2, HomeList = 3, Reset = 4 };

// Which face feature an event belongs to; its event code is its raw value (1, 2, 4, 6).
enum class FacialType : int { Baby = 1, Hand = 2, OldFacial = 4, BabySimilar = 6 };

// The kinds from their event codes: only the codes above name a kind (a FacialType from 3 or 5, or a
// FacialEnterType from 0 or 5, is none). Both compare and hash by their raw values, as enums do
// (std::hash of an enum hashes its underlying integer).
[[nodiscard]] std::optional<FacialEnterType> facialEnterTypeFromRawValue(int rawValue);
[[nodiscard]] std::optional<FacialType> facialTypeFromRawValue(int rawValue);
[[nodiscard]] constexpr int rawValue(FacialEnterType type) {
    return static_cast<int>(type);
}
[[nodiscard]] constexpr int rawValue(FacialType type) {
    return static_cast<int>(type);
}

// The face features' statistics record: the entry and feature that every face event carries, so the
// screens pass only the operate code and what varies. Each operation sends one protocol-104 event
// with object "1", associate = the entry's code and, where listed, enter = the feature's code.
//
// One shared instance, created on first use; screens overwrite the fields before their events. Main
// thread.
class FacialStaticsHelper {
public:
    static FacialStaticsHelper& shared();

    double startTimeInterval = 0;
    double requestTime = 0;
    std::string positionForHand;
    FacialEnterType facialEnterType = FacialEnterType::Banner;
    FacialType facialType = FacialType::Baby;

    // associate, enter = feature code, operate code.
    void logOperation(std::string_view operateCode) const;
    // associate, the caller's enter, operate code, tab, position, remark.
    void logFullEvent(std::string_view operateCode,
                      std::string_view enter,
                      std::string_view tab,
                      std::string_view position,
                      std::string_view remark) const;
    // associate, operate code.
    void logAssociateEvent(std::string_view operateCode) const;
    // associate, operate code, tab, enter = feature code.
    void logEvent(std::string_view operateCode, std::string_view tab) const;
    // associate, operate code, tab, enter = feature code, position.
    void logPositionEvent(std::string_view operateCode,
                          std::string_view tab,
                          std::string_view position) const;

    [[nodiscard]] std::string enterCode() const;
    [[nodiscard]] std::string typeCode() const;
};

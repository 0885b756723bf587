#pragma once

#include <string>
#include <string_view>

// Where the lie detector was entered from; its event code is its raw value.
enum class PolygraphAssociateType : int {
    PolygraphEnterTypeBanner = 1,
    PolygraphEnterTypeTab = 2,
    PolygraphEnterTypeHomeList = 3,
    Activity = 4,
};

// The lie detector's statistics record: each operation sends one protocol-104 event with object "1"
// and associate = the entry's code.
//
// One shared instance, created on first use. Main thread.
class PolygraphStatisticHelper {
public:
    static PolygraphStatisticHelper& shared();

    PolygraphAssociateType polygraphAssociateType = PolygraphAssociateType::PolygraphEnterTypeBanner;

    void logEvent(std::string_view operateCode) const;
    void logEnterEvent(std::string_view operateCode, std::string_view enter) const;
    void logTabEvent(std::string_view operateCode, std::string_view tab) const;
    void logFullEvent(std::string_view operateCode, std::string_view enter, std::string_view tab) const;

private:
    [[nodiscard]] std::string associateCode() const;
};

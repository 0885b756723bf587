#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "statistics/Forward.h"

// The event builder: the one way a usage event enters the statistics library.
//
// A caller takes the shared builder (cleared, from the facade's `creator`), sets the event's fields
// through the chainable setters and ends with one upload call, all in one expression:
//
//   creator.operateCode("f000_home_show").object("banner").enter("1").upload104();
//
// Each upload call has the protocol's controller build its record from the fields as they are at
// that moment (the controller keeps its own copy), then returns at once. The builder never checks
// or changes a value.
//
// Fields. Fifteen texts, all absent until set; a setter given std::nullopt makes its field absent.
// The operation group (read by protocols 101 and 104) is operateCodeStr, objectStr, positionStr,
// enterStr, operateResultStr, tabStr, remarkStr, associateStr; the ad group (read by protocol 105) is
// advPositionStr, subAdvPositionStr, acStr, seStr, srStr, saStr, ptStr. clearData resets only the
// operation group, so an ad event that sets fewer than all seven ad fields repeats the previous ad
// event's values in the others.
//
// Controllers. The builder makes controller101, controller104 and controller105 on first use with
// the factory it was built with, and owns them for its lifetime.
//
// Not thread-safe: the app builds events on the main thread, one at a time from `creator` to the
// upload call.
class ATUserActionCreator {
public:
    enum class EventProtocol { P101, P104, P105 };
    using ControllerFactory =
        std::function<std::shared_ptr<ATBaseRequestController>(EventProtocol, ATUserActionCreator& creator)>;

    // `factory` makes the upload controllers; it must give one for each protocol.
    explicit ATUserActionCreator(ControllerFactory factory);
    ~ATUserActionCreator();
    ATUserActionCreator(const ATUserActionCreator&) = delete;
    ATUserActionCreator& operator=(const ATUserActionCreator&) = delete;

    // Chainable setters (operation group).
    ATUserActionCreator& operateCode(std::optional<std::string> value);
    ATUserActionCreator& object(std::optional<std::string> value);
    ATUserActionCreator& position(std::optional<std::string> value);
    ATUserActionCreator& enter(std::optional<std::string> value);
    ATUserActionCreator& operateResult(std::optional<std::string> value);
    ATUserActionCreator& tab(std::optional<std::string> value);
    ATUserActionCreator& remark(std::optional<std::string> value);
    ATUserActionCreator& associate(std::optional<std::string> value);
    // Chainable setters (ad group).
    ATUserActionCreator& advPosition(std::optional<std::string> value);
    ATUserActionCreator& subAdvPosition(std::optional<std::string> value);
    ATUserActionCreator& acString(std::optional<std::string> value);
    ATUserActionCreator& seString(std::optional<std::string> value);
    ATUserActionCreator& srString(std::optional<std::string> value);
    ATUserActionCreator& saString(std::optional<std::string> value);
    ATUserActionCreator& ptString(std::optional<std::string> value);

    [[nodiscard]] const std::optional<std::string>& operateCodeStr() const { return operateCodeStr_; }
    [[nodiscard]] const std::optional<std::string>& objectStr() const { return objectStr_; }
    [[nodiscard]] const std::optional<std::string>& positionStr() const { return positionStr_; }
    [[nodiscard]] const std::optional<std::string>& enterStr() const { return enterStr_; }
    [[nodiscard]] const std::optional<std::string>& operateResultStr() const { return operateResultStr_; }
    [[nodiscard]] const std::optional<std::string>& tabStr() const { return tabStr_; }
    [[nodiscard]] const std::optional<std::string>& remarkStr() const { return remarkStr_; }
    [[nodiscard]] const std::optional<std::string>& associateStr() const { return associateStr_; }
    [[nodiscard]] const std::optional<std::string>& advPositionStr() const { return advPositionStr_; }
    [[nodiscard]] const std::optional<std::string>& subAdvPositionStr() const { return subAdvPositionStr_; }
    [[nodiscard]] const std::optional<std::string>& acStr() const { return acStr_; }
    [[nodiscard]] const std::optional<std::string>& seStr() const { return seStr_; }
    [[nodiscard]] const std::optional<std::string>& srStr() const { return srStr_; }
    [[nodiscard]] const std::optional<std::string>& saStr() const { return saStr_; }
    [[nodiscard]] const std::optional<std::string>& ptStr() const { return ptStr_; }

    // The protocol's controller rebuilds its record from the fields now, then uploads it.
    void upload101();
    void upload104();
    void upload105();
    // The protocol's controller reloads its stored records and uploads them.
    void check101();
    void check104();
    void check105();

    // The seven operation texts other than the result become empty, the result "1"; the ad group
    // keeps its values.
    void clearData();

    // Created on first use.
    ATBaseRequestController& controller101();
    ATBaseRequestController& controller104();
    ATBaseRequestController& controller105();

private:
    ATBaseRequestController& controller(EventProtocol protocol,
                                        std::shared_ptr<ATBaseRequestController>& slot);
    void upload(EventProtocol protocol, std::shared_ptr<ATBaseRequestController>& slot);

    ControllerFactory factory_;

    std::optional<std::string> operateCodeStr_;
    std::optional<std::string> objectStr_;
    std::optional<std::string> positionStr_;
    std::optional<std::string> enterStr_;
    std::optional<std::string> operateResultStr_;
    std::optional<std::string> tabStr_;
    std::optional<std::string> remarkStr_;
    std::optional<std::string> associateStr_;
    std::optional<std::string> advPositionStr_;
    std::optional<std::string> subAdvPositionStr_;
    std::optional<std::string> acStr_;
    std::optional<std::string> seStr_;
    std::optional<std::string> srStr_;
    std::optional<std::string> saStr_;
    std::optional<std::string> ptStr_;

    std::shared_ptr<ATBaseRequestController> controller101_;
    std::shared_ptr<ATBaseRequestController> controller104_;
    std::shared_ptr<ATBaseRequestController> controller105_;
};

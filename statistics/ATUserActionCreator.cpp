#include "statistics/ATUserActionCreator.h"

#include <cstdio>
#include <cstdlib>

#include "statistics/ATBaseRequestController.h"

ATUserActionCreator::ATUserActionCreator(ControllerFactory factory) : factory_(std::move(factory)) {}

ATUserActionCreator::~ATUserActionCreator() = default;

ATUserActionCreator& ATUserActionCreator::operateCode(std::optional<std::string> value) {
    operateCodeStr_ = std::move(value);
    return *this;
}

ATUserActionCreator& ATUserActionCreator::object(std::optional<std::string> value) {
    objectStr_ = std::move(value);
    return *this;
}

ATUserActionCreator& ATUserActionCreator::position(std::optional<std::string> value) {
    positionStr_ = std::move(value);
    return *this;
}

ATUserActionCreator& ATUserActionCreator::enter(std::optional<std::string> value) {
    enterStr_ = std::move(value);
    return *this;
}

ATUserActionCreator& ATUserActionCreator::operateResult(std::optional<std::string> value) {
    operateResultStr_ = std::move(value);
    return *this;
}

ATUserActionCreator& ATUserActionCreator::tab(std::optional<std::string> value) {
    tabStr_ = std::move(value);
    return *this;
}

ATUserActionCreator& ATUserActionCreator::remark(std::optional<std::string> value) {
    remarkStr_ = std::move(value);
    return *this;
}

ATUserActionCreator& ATUserActionCreator::associate(std::optional<std::string> value) {
    associateStr_ = std::move(value);
    return *this;
}

ATUserActionCreator& ATUserActionCreator::advPosition(std::optional<std::string> value) {
    advPositionStr_ = std::move(value);
    return *this;
}

ATUserActionCreator& ATUserActionCreator::subAdvPosition(std::optional<std::string> value) {
    subAdvPositionStr_ = std::move(value);
    return *this;
}

ATUserActionCreator& ATUserActionCreator::acString(std::optional<std::string> value) {
    acStr_ = std::move(value);
    return *this;
}

ATUserActionCreator& ATUserActionCreator::seString(std::optional<std::string> value) {
    seStr_ = std::move(value);
    return *this;
}

ATUserActionCreator& ATUserActionCreator::srString(std::optional<std::string> value) {
    srStr_ = std::move(value);
    return *this;
}

ATUserActionCreator& ATUserActionCreator::saString(std::optional<std::string> value) {
    saStr_ = std::move(value);
    return *this;
}

ATUserActionCreator& ATUserActionCreator::ptString(std::optional<std::string> value) {
    ptStr_ = std::move(value);
    return *this;
}

void ATUserActionCreator::upload101() {
    upload(EventProtocol::P101, controller101_);
}

void ATUserActionCreator::upload104() {
    upload(EventProtocol::P104, controller104_);
}

void ATUserActionCreator::upload105() {
    upload(EventProtocol::P105, controller105_);
}

void ATUserActionCreator::check101() {
    controller101().check();
}

void ATUserActionCreator::check104() {
    controller104().check();
}

void ATUserActionCreator::check105() {
    controller105().check();
}

void ATUserActionCreator::clearData() {
    operateCodeStr_ = "";
    objectStr_ = "";
    positionStr_ = "";
    enterStr_ = "";
    tabStr_ = "";
    remarkStr_ = "";
    associateStr_ = "";
    operateResultStr_ = "1";
}

ATBaseRequestController& ATUserActionCreator::controller101() {
    return controller(EventProtocol::P101, controller101_);
}

ATBaseRequestController& ATUserActionCreator::controller104() {
    return controller(EventProtocol::P104, controller104_);
}

ATBaseRequestController& ATUserActionCreator::controller105() {
    return controller(EventProtocol::P105, controller105_);
}

ATBaseRequestController& ATUserActionCreator::controller(EventProtocol protocol,
                                                         std::shared_ptr<ATBaseRequestController>& slot) {
    if (!slot) {
        slot = factory_ ? factory_(protocol, *this) : nullptr;
        if (!slot) {
            // Building the library without its controllers is a programming error, not a runtime state.
            std::fputs("ATUserActionCreator: the controller factory gave no controller\n", stderr);
            std::abort();
        }
    }
    return *slot;
}

void ATUserActionCreator::upload(EventProtocol protocol, std::shared_ptr<ATBaseRequestController>& slot) {
    ATBaseRequestController& target = controller(protocol, slot);
    target.initDatas(*this);
    target.upload();
}

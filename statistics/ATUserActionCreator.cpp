/*
 * Collects an event's fields through chained setters and hands them to the controller of the
 * chosen protocol. Controllers are made lazily, and each upload passes the builder to initDatas
 * before calling upload, so setters must run first. Fields stay set after an upload until they are
 * overwritten or cleared. Nothing here locks; the main-thread assertions guard that shared state.
 */
#include "statistics/ATUserActionCreator.h"

#include <cstdio>
#include <cstdlib>

#include "platform/foundation/DispatchQueue.h"
#include "statistics/ATBaseRequestController.h"

// Only stores the factory, so one that gives no controller shows up at the first upload, check or
// controller call, not here.
ATUserActionCreator::ATUserActionCreator(ControllerFactory factory) : factory_(std::move(factory)) {}

ATUserActionCreator::~ATUserActionCreator() = default;

// Like the other setters, it replaces the earlier value outright, so the last call before an
// upload wins. Returning the builder itself is what lets calls chain.
ATUserActionCreator& ATUserActionCreator::operateCode(std::optional<std::string> value) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    operateCodeStr_ = std::move(value);
    return *this;
}

ATUserActionCreator& ATUserActionCreator::object(std::optional<std::string> value) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    objectStr_ = std::move(value);
    return *this;
}

ATUserActionCreator& ATUserActionCreator::position(std::optional<std::string> value) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    positionStr_ = std::move(value);
    return *this;
}

ATUserActionCreator& ATUserActionCreator::enter(std::optional<std::string> value) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    enterStr_ = std::move(value);
    return *this;
}

// Without this call after clearData, the event carries the result "1".
ATUserActionCreator& ATUserActionCreator::operateResult(std::optional<std::string> value) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    operateResultStr_ = std::move(value);
    return *this;
}

ATUserActionCreator& ATUserActionCreator::tab(std::optional<std::string> value) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    tabStr_ = std::move(value);
    return *this;
}

ATUserActionCreator& ATUserActionCreator::remark(std::optional<std::string> value) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    remarkStr_ = std::move(value);
    return *this;
}

ATUserActionCreator& ATUserActionCreator::associate(std::optional<std::string> value) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    associateStr_ = std::move(value);
    return *this;
}

// clearData does not touch this field or the six setters' fields after it; passing std::nullopt is
// how a caller drops an old ad value.
ATUserActionCreator& ATUserActionCreator::advPosition(std::optional<std::string> value) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    advPositionStr_ = std::move(value);
    return *this;
}

ATUserActionCreator& ATUserActionCreator::subAdvPosition(std::optional<std::string> value) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    subAdvPositionStr_ = std::move(value);
    return *this;
}

ATUserActionCreator& ATUserActionCreator::acString(std::optional<std::string> value) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    acStr_ = std::move(value);
    return *this;
}

ATUserActionCreator& ATUserActionCreator::seString(std::optional<std::string> value) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    seStr_ = std::move(value);
    return *this;
}

ATUserActionCreator& ATUserActionCreator::srString(std::optional<std::string> value) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    srStr_ = std::move(value);
    return *this;
}

ATUserActionCreator& ATUserActionCreator::saString(std::optional<std::string> value) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    saStr_ = std::move(value);
    return *this;
}

ATUserActionCreator& ATUserActionCreator::ptString(std::optional<std::string> value) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ptStr_ = std::move(value);
    return *this;
}

// The member slot goes along by reference, so a controller made during this upload is kept for
// later uploads and checks of the same protocol.
void ATUserActionCreator::upload101() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    upload(EventProtocol::P101, controller101_);
}

void ATUserActionCreator::upload104() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    upload(EventProtocol::P104, controller104_);
}

void ATUserActionCreator::upload105() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    upload(EventProtocol::P105, controller105_);
}

// Unlike an upload, a check skips initDatas, so the fields now set on the builder are not handed
// over. It may still be the call that creates the controller.
void ATUserActionCreator::check101() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    controller101().check();
}

void ATUserActionCreator::check104() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    controller104().check();
}

void ATUserActionCreator::check105() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    controller105().check();
}

// Cleared fields become empty texts, not absent ones. A field that was never set therefore changes
// from std::nullopt to "", which matters to readers that tell the two apart.
void ATUserActionCreator::clearData() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    operateCodeStr_ = "";
    objectStr_ = "";
    positionStr_ = "";
    enterStr_ = "";
    tabStr_ = "";
    remarkStr_ = "";
    associateStr_ = "";
    operateResultStr_ = "1";
}

// The reference stays valid as long as the builder lives, because a filled slot is never reset or
// replaced.
ATBaseRequestController& ATUserActionCreator::controller101() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return controller(EventProtocol::P101, controller101_);
}

ATBaseRequestController& ATUserActionCreator::controller104() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return controller(EventProtocol::P104, controller104_);
}

ATBaseRequestController& ATUserActionCreator::controller105() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return controller(EventProtocol::P105, controller105_);
}

// The slot must be the member that belongs to the protocol, since the protocol is used only when
// the slot is empty. With a filled slot, the existing controller is returned whatever protocol is
// passed.
ATBaseRequestController& ATUserActionCreator::controller(EventProtocol protocol,
                                                         std::shared_ptr<ATBaseRequestController>& slot) {
    if (!slot) {
        // An empty std::function would throw when called, so it is treated like a factory that
        // returned null, and both end in the abort below.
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
    // initDatas comes first because upload receives no fields itself; in the other order it would
    // run before this event's values were handed over.
    target.initDatas(*this);
    target.upload();
}

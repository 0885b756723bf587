/*
 * Decides when a protocol 101 batch leaves, while the base class does the sending.
 * checkAndUpload() claims the shared uploading flag, then either calls doUpload() at once or posts
 * it for later.
 */
#include "statistics/AT101RequestController.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "statistics/ATUserDefault.h"

std::shared_ptr<AT101RequestController> AT101RequestController::make(ATUserActionCreator& creator) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto controller = std::make_shared<AT101RequestController>(creator);
    controller->initDatas(creator);
    return controller;
}

AT101RequestController::AT101RequestController(ATUserActionCreator& creator)
    : ATEventRequestController(creator, ATUserActionCreator::EventProtocol::P101) {}

void AT101RequestController::initDatas(ATUserActionCreator& creator) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    model_ = AT101Model::createModel(creator);
}

void AT101RequestController::checkAndUpload() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    bool expected = false;
    // Testing and setting are one atomic step, so a call that finds the flag already true returns
    // without posting a second wait.
    if (!uploading().compare_exchange_strong(expected, true)) {
        log("正在上传，先把数据添加到数据库，等待下次上传时机");
        return;
    }
    log("开始上传");
    const double last = ATUserDefault::readDateWithKey("time_101");
    // With last = 1000 and now = 20000 the wait is 9800 seconds; at now = 30000 it is -200 and the
    // batch goes at once.
    const double wait = last == 0 ? kInterval : last + kInterval - foundation::nowSeconds();
    if (wait <= 0) {
        log("时间超过8小时");
        doUpload(queue().snapshot(kMaxBatchSize));
        return;
    }
    log("时间未超过8小时，开启定时器");
    // The posted task holds self, so the controller outlives the wait.
    auto self = std::static_pointer_cast<AT101RequestController>(shared_from_this());
    foundation::RunLoop::main()
        .postAfter(wait, [self] { self->doUpload(self->queue().snapshot(kMaxBatchSize)); })
        .detach();
}

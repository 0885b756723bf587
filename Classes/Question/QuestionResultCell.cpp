/*
 * Builds the two closing rows of a quiz, the waiting text and the finished result, both with the
 * shared avatar at the left. The waiting row sets its fixed text and bubble once, when it awakes.
 * The result row holds a result view and shows nothing new until its `results` are set and
 * reloadResult() copies them into that view. Outlets are connected to the cell itself, as the cell
 * is the file's top-level object.
 */
#include "Classes/Question/QuestionResultCell.h"

#include "Classes/Common/UI/Widget/StretchableImage.h"
#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Question/QuestionBubble.h"
#include "Classes/Question/QuestionCell.h"
#include "Classes/Question/QuestionInterfaceFiles.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {

// The avatar the app's rows share, at the top left of the row.
std::shared_ptr<ui::ImageView> addAvatar(ui::InterfaceFileBuilder& file, ui::View& content) {
    auto icon = file.make<ui::ImageView>();
    icon->setImage(ui::imageNamed(QuestionCell::kIconImageName));
    content.addSubview(icon);
    icon->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(15);
        make.top().equalTo(content).offset(8);
        make.size().equalTo(gfx::Size{36, 36});
    });
    return icon;
}

}  // namespace

void ReportCell::buildInterfaceFile(ui::InterfaceFileBuilder& file) {
    auto cell = file.make<ReportCell>();
    auto& content = *cell->contentView();
    auto icon = addAvatar(file, content);
    auto bubble = file.make<ui::ImageView>();
    auto label = file.make<ui::Label>();
    label->setNumberOfLines(0);
    label->setFont(WidgetStyle::appFont(15));
    label->setTextColor(gfx::Color{1, 1, 1, 1});
    // The bubble is added before the label so that it is drawn behind the text.
    content.addSubview(bubble);
    content.addSubview(label);
    label->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(icon->right()).offset(24);
        // An upper limit, not a fixed edge: a short text keeps a narrow bubble, and a long one
        // wraps 60 points before the row's end.
        make.right().lessThanOrEqualTo(content).offset(-60);
        make.top().equalTo(content).offset(20);
        make.bottom().equalTo(content).offset(-20);
    });
    bubble->makeConstraints([&](ConstraintMaker& make) {
        // Negative insets push the bubble out past the label, so it grows with the text. Its top
        // lands at 20 - 12 = 8, level with the avatar.
        make.edges().equalTo(*label).insets({-12, -16, -12, -12});
    });
    file.connect(cell, "reportL", std::shared_ptr<ui::View>(label));
    file.connect(cell, "bgIv", std::shared_ptr<ui::View>(bubble));
    file.addTopLevelObject(cell);
}

void ReportCell::bindOutlets(ui::OutletBinder& binder) {
    binder.outlet("reportL", reportL_);
    binder.outlet("bgIv", bgIv_);
}

void ReportCell::awakeFromNib() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    QuestionBaseCell::awakeFromNib();
    if (auto label = reportL()) {
        questionfile::setLineHeightText(*label, localizedString(kReportKey));
    }
    if (auto bubble = bgIv()) {
        // Stretching about the centre lets the bubble take the label's size without distorting its
        // corners.
        bubble->setImage(StretchableImage::aboutCentre(ui::imageNamed(QuestionCell::kBubbleImageName)));
    }
    setBackgroundColor(gfx::colors::clear);
}

void QuestionResultCell::buildInterfaceFile(ui::InterfaceFileBuilder& file) {
    // Made before the row, so the bubble has its content when the row awakes.
    auto result = file.make<QuestionResultView>();
    auto cell = file.make<QuestionResultCell>();
    auto& content = *cell->contentView();
    addAvatar(file, content);
    content.addSubview(result);
    result->makeConstraints([&](ConstraintMaker& make) {
        // 51 is the avatar's right edge, 15 + 36. Taking off kLeftInset moves the result view left
        // by that much, so a change to the avatar's size or margin must be repeated here.
        make.left().equalTo(content).offset(51 - QuestionBubble::kLeftInset);
        make.right().equalTo(content).offset(-(QuestionResultView::kImageWidthInset - 45));
        make.top().equalTo(content).offset(8);
        make.bottom().equalTo(content).offset(-8);
    });
    file.connect(cell, "resultV", std::shared_ptr<ui::View>(result));
    file.addTopLevelObject(cell);
}

void QuestionResultCell::bindOutlets(ui::OutletBinder& binder) {
    binder.outlet("resultV", resultV_);
}

void QuestionResultCell::reloadResult() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    setBackgroundColor(gfx::colors::clear);
    auto result = resultV();
    if (!result) {
        return;
    }
    // The first render becomes the picture and the second the background of the unlock view. With
    // `results` unset both calls are still made, with nullopt, so a reused row passes on its lack
    // of images too.
    result->setResultImage(results ? results->first : std::nullopt);
    if (auto unlock = result->unlockV()) {
        unlock->setBackgroundImage(results ? results->second : std::nullopt);
    }
}

gfx::Rect QuestionResultCell::imageFrameInWindow() const {
    auto result = resultV();
    auto picture = result ? result->contentIv() : nullptr;
    // Without a result view or picture the caller gets an empty rectangle, not an error.
    if (!picture) {
        return {};
    }
    // A null target converts to window coordinates.
    return picture->convertRect(picture->bounds(), nullptr);
}

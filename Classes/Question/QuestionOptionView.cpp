/*
 * Builds one answer option and fills it from its model. The labels and the mark are loaded once,
 * either by make() or when the view awakes from an interface file, and configure() and setSelect()
 * then write to them through weak outlets. Both setters record their value in the view before
 * touching the outlets, so the stored state holds even when a label or the mark is gone.
 */
#include "Classes/Question/QuestionOptionView.h"

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Question/QuestionInterfaceFiles.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

std::shared_ptr<QuestionOptionView> QuestionOptionView::make(const gfx::Rect& frame) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto view = ui::make<QuestionOptionView>(frame);
    view->loadNib();
    return view;
}

// The short name and the text under it on the left, the mark on the right.
void QuestionOptionView::buildInterfaceFile(ui::InterfaceFileBuilder& file) {
    auto content = file.make<ui::View>(gfx::Rect(0, 0, 240, 40));
    auto title = file.make<ui::Label>();
    auto text = file.make<ui::Label>();
    auto mark = file.make<ui::ImageView>();
    for (const auto& label : {title, text}) {
        label->setFont(WidgetStyle::appFont(14));
        label->setTextColor(gfx::Color{1, 1, 1, 1});
        content->addSubview(label);
    }
    // Zero lines means no limit, so long texts wrap. The constraints run unbroken from top to
    // bottom, which lets the text set the height: labels 17 and 34 points high give 8 + 17 + 2 +
    // 34 + 8 = 69.
    title->setNumberOfLines(0);
    text->setNumberOfLines(0);
    mark->setImage(ui::imageNamed(kSelectImageName));
    content->addSubview(mark);
    // The short name over the text, both as wide as the option less the mark.
    title->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(*content).offset(12);
        // The 36 points are the mark's 12 point margin, its 16 point width and a gap of 8.
        make.right().equalTo(*content).offset(-36);
        make.top().equalTo(*content).offset(8);
    });
    text->makeConstraints([&](ConstraintMaker& make) {
        make.left().right().equalTo(*title);
        make.top().equalTo(title->bottom()).offset(2);
        make.bottom().equalTo(*content).offset(-8);
    });
    mark->makeConstraints([&](ConstraintMaker& make) {
        make.size().equalTo(gfx::Size{16, 16});
        make.right().equalTo(*content).offset(-12);
        make.centerY().equalTo(*content);
    });
    file.connect("optTitle", std::shared_ptr<ui::View>(title));
    file.connect("optContent", std::shared_ptr<ui::View>(text));
    file.connect("selectIV", std::shared_ptr<ui::View>(mark));
    file.addTopLevelObject(content);
}

void QuestionOptionView::awakeFromNib() {
    View::awakeFromNib();
    loadNib();
}

void QuestionOptionView::loadNib() {
    // Without this check, a view that both awakes and is loaded by make() would get its content
    // twice.
    if (loaded_) {
        return;
    }
    loaded_ = true;
    questionfile::loadContent(*this, kInterfaceFileName);
    // The mark starts hidden while `select` stays unset, so "not decided" looks the same as "not
    // chosen".
    if (auto mark = selectIV()) {
        mark->setHidden(true);
    }
}

void QuestionOptionView::bindOutlets(ui::OutletBinder& binder) {
    binder.outlet("optTitle", optTitle_);
    binder.outlet("optContent", optContent_);
    binder.outlet("selectIV", selectIV_);
}

void QuestionOptionView::configure(const std::shared_ptr<QuestionOptionModel>& option) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // A null option is stored too, but the labels then keep their earlier text.
    optionModel = option;
    if (!option) {
        return;
    }
    if (auto title = optTitle()) {
        // The name gets a full stop here and not in the model: "A" is shown as "A.".
        questionfile::setLineHeightText(*title, option->name + ".");
    }
    if (auto text = optContent()) {
        questionfile::setLineHeightText(*text, option->descript);
    }
}

void QuestionOptionView::setSelect(bool chosen) {
    select = chosen;
    if (auto mark = selectIV()) {
        mark->setHidden(!chosen);
    }
}

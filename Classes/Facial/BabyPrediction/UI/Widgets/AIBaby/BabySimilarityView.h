#pragma once

#include <memory>

#include "Classes/Common/Helper/BPResultHelper.h"

#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The likeness panel of the result card and of the share card: a large percentage with its caption
// and a descriptive text, or only a requesting text while a prediction runs. All four labels start
// hidden; the owner sets their texts and decides which show. Made in code. Main thread.
class BabySimilarityView : public ui::View {
public:
    explicit BabySimilarityView(const gfx::Rect& frame = {});
    explicit BabySimilarityView(ui::FromInterfaceFile);

    const std::shared_ptr<ui::Label>& similarityPrecentLb();
    const std::shared_ptr<ui::Label>& similarityLb();
    const std::shared_ptr<ui::Label>& requestingLb();
    const std::shared_ptr<ui::Label>& similarityContentLb();

    // Sets the percentage and the descriptive text of one likeness figure; which labels show is
    // still the owner's.
    void showFigure(const BabySimilarityInfoModel& figure);

private:
    void setupSubviews();

    std::shared_ptr<ui::Label> similarityPrecentLb_;
    std::shared_ptr<ui::Label> similarityLb_;
    std::shared_ptr<ui::Label> requestingLb_;
    std::shared_ptr<ui::Label> similarityContentLb_;
};

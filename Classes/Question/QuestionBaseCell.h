#pragma once

#include <string>

#include "platform/ui/InterfaceFile.h"
#include "platform/ui/TableViewCell.h"

// The base of every row of the quiz conversation. A conversation row is never highlighted or
// selected: both changes are swallowed here, so no row shows a press. Main thread only.
class QuestionBaseCell : public ui::TableViewCell, public ui::OutletHost {
public:
    explicit QuestionBaseCell(std::string reuseIdentifier) : TableViewCell(std::move(reuseIdentifier)) {}

    void setHighlighted(bool, ui::Animated = ui::Animated::No) override {}
    void setSelected(bool, ui::Animated = ui::Animated::No) override {}
    void bindOutlets(ui::OutletBinder&) override {}
};

#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

// One question of the help centre with its answer under it, both given as localisation keys and
// shown in full (multi-line white labels); the row's height follows the two texts.
//
// A key that the string tables lack leaves its label's earlier text (empty on a fresh cell), as
// the label's localisation key does everywhere. The labels and their constraints are made once,
// with the first title, so a reused cell only changes its texts. Main thread only.
class FAQCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "kFAQCellID";

    explicit FAQCell(std::string reuseIdentifier = {});

    [[nodiscard]] const std::string& title() const { return title_; }
    void setTitle(std::string_view key);
    [[nodiscard]] const std::string& detail() const { return detail_; }
    void setDetail(std::string_view key);

    [[nodiscard]] const std::shared_ptr<ui::Label>& titleLab();
    [[nodiscard]] const std::shared_ptr<ui::Label>& detailLab();

private:
    void layoutOnce();

    std::string title_;
    std::string detail_;
    std::shared_ptr<ui::Label> titleLab_;
    std::shared_ptr<ui::Label> detailLab_;
    bool laidOut_ = false;
};

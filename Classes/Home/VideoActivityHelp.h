#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ui/TableView.h"

// One offer row of the video-activity card: its title key and picture.
struct VideoActivityModel {
    std::optional<std::string> titleString;
    std::optional<std::string> subTitleString;
    std::optional<std::string> contentImageName;
    std::optional<std::string> url;
};

// The baby-prediction templates a row hands on to its feature; nothing fills the list, so the baby
// screen loads its own.
using AIBabyDataSource = std::vector<std::map<std::string, std::vector<nlohmann::json>>>;

// The card's table data: the four offers (face ageing, baby prediction, palm reading, lie detector),
// without palm reading in China. The card owns it; it is the table's data source and delegate.
// Main thread only.
class VideoActivityHelp : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "kVideoActivityCellKey";

    VideoActivityHelp();

    void buildDataList();
    // Screen width / 375 × 150 + 12.
    [[nodiscard]] static double rowHeight();

    std::vector<VideoActivityModel> dataList;
    AIBabyDataSource aiBabyDataSource;

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& tableView,
                                                    const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAt(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
};

// The device's country code is "cn" in either case.
[[nodiscard]] bool isChinaCountry();

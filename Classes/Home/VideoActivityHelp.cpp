/*
 * Keeps the rows of the activity table and fills its cells. The constructor builds dataList, and
 * the table's row count and cells are then read from it, so code that changes the list must also
 * reload the table.
 */
#include "Classes/Home/VideoActivityHelp.h"

#include "Classes/Home/HomeVideoActivityView.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Screen.h"
#include "statistics/ATDeviceInfo.h"

// A missing code counts as not China, and so does a mixed "Cn".
bool isChinaCountry() {
    const auto code = ATDeviceInfo::countryCode();
    return code && (*code == "cn" || *code == "CN");
}

VideoActivityHelp::VideoActivityHelp() {
    buildDataList();
}

void VideoActivityHelp::buildDataList() {
    std::vector<std::string> titles = {"OldFaical_HomeVC_Title", "Activity_Title_cartoon",
                                       "Activity_Title_camera", "Activity_Title_photo"};
    std::vector<std::string> images = {"old_activity", "baby_activity", "palmistry_activity",
                                       "polygraph_activity"};
    if (isChinaCountry()) {
        // Title and picture are paired by index, so entry 2 goes from both lists and the remaining
        // three pairs stay aligned.
        titles.erase(titles.begin() + 2);
        images.erase(images.begin() + 2);
    }
    dataList.clear();
    for (std::size_t i = 0; i < titles.size(); ++i) {
        VideoActivityModel model;
        model.titleString = titles[i];
        model.contentImageName = images[i];
        dataList.push_back(std::move(model));
    }
}

double VideoActivityHelp::rowHeight() {
    // A width of 375 gives 150 + 12 = 162, and 414 gives 165.6 + 12 = 177.6.
    return ui::Screen::size().width / 375 * 150 + 12;
}

int VideoActivityHelp::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(dataList.size());
}

std::shared_ptr<ui::TableViewCell> VideoActivityHelp::cellForRowAt(ui::TableView& tableView,
                                                                   const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCell(kCellIdentifier, indexPath);
    if (auto row = std::dynamic_pointer_cast<VideoActivityCell>(cell)) {
        row->model = dataList.at(static_cast<std::size_t>(indexPath.row));
        // configure runs before the index path and the templates are set, so it has to work from
        // the model alone.
        row->configure();
        row->setSelectionStyle(ui::TableViewCellSelectionStyle::none);
        row->indexPath = indexPath;
        row->aiBabyDataSource = aiBabyDataSource;
    }
    return cell;
}

std::optional<double> VideoActivityHelp::heightForRowAt(ui::TableView&, const ui::IndexPath&) {
    return rowHeight();
}

#pragma once

#include <memory>

#include "platform/ui/CollectionView.h"

// The data source and delegate of a picker's own list, handing every call to the picker. A list
// holds its data source weakly and a picker builds its list while it is being constructed (before
// anything shares it), so the picker owns this forwarder instead and the list points at it. The
// forwarder lives as long as the picker that owns it, and the list is the picker's subview. Main
// thread only.
template <typename Picker>
class PickerListForwarder : public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
public:
    explicit PickerListForwarder(Picker& picker) : picker_(picker) {}

    int numberOfItemsInSection(ui::CollectionView& collectionView, int section) override {
        return picker_.numberOfItemsInSection(collectionView, section);
    }
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& collectionView,
                                                          const ui::IndexPath& indexPath) override {
        return picker_.cellForItemAt(collectionView, indexPath);
    }
    void didSelectItemAt(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override {
        picker_.didSelectItemAt(collectionView, indexPath);
    }

private:
    Picker& picker_;
};

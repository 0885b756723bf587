/*
 * Builds the model's chainable setters: each public one picks a text field, and setterFor wraps it
 * in a callback that writes the field and hands the model back.
 */
#include "analytics/StatisticModel.h"

StatisticModel::Setter StatisticModel::setterFor(std::string StatisticModel::*field) {
    // The callback holds this model's address, so one taken before a copy still writes to the
    // original. Without the written reference return type, the lambda would return a copy of the
    // model.
    return [this, field](const std::string& text) -> StatisticModel& {
        this->*field = text;
        return *this;
    };
}

StatisticModel::Setter StatisticModel::setObj() {
    return setterFor(&StatisticModel::obj);
}

StatisticModel::Setter StatisticModel::setEnter() {
    return setterFor(&StatisticModel::enter);
}

StatisticModel::Setter StatisticModel::setTab() {
    return setterFor(&StatisticModel::tab);
}

StatisticModel::Setter StatisticModel::setPostion() {
    return setterFor(&StatisticModel::postion);
}

StatisticModel::Setter StatisticModel::setAssociationObj() {
    return setterFor(&StatisticModel::associationObj);
}

StatisticModel::Setter StatisticModel::setMark() {
    return setterFor(&StatisticModel::mark);
}

StatisticModel::Setter StatisticModel::setEnterSplicingString() {
    return setterFor(&StatisticModel::enterSplicingString);
}

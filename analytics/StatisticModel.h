#pragma once

#include <functional>
#include <memory>
#include <string>

// A carrier of usage-event fields between screens: a screen fills the fields it knows and hands the
// model to the next, which sends the event. Plain texts, all empty at creation.
//
// Besides the plain accessors, seven fields have chainable setters that return a callback taking the
// text; calling it sets the field and returns the same model, so calls chain:
//
//   model.setObj()("banner").setEnter()("2").setTab()("hand");
//
// The callbacks refer to the model they came from and must not outlive it. A value type; one thread
// at a time.
class StatisticModel {
public:
    using Setter = std::function<StatisticModel&(const std::string&)>;

    std::string obj;
    std::string enter;
    std::string enterString;
    std::string startSubEnter;
    std::string tab;
    std::string postion;
    std::string associationObj;
    std::string mark;
    std::string activeDay;
    std::string enterSplicingString;

    [[nodiscard]] Setter setObj();
    [[nodiscard]] Setter setEnter();
    [[nodiscard]] Setter setTab();
    [[nodiscard]] Setter setPostion();
    [[nodiscard]] Setter setAssociationObj();
    [[nodiscard]] Setter setMark();
    [[nodiscard]] Setter setEnterSplicingString();

private:
    [[nodiscard]] Setter setterFor(std::string StatisticModel::*field);
};

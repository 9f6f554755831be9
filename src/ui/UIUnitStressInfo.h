#pragma once
// The six needs of a unit (or what a building recharges) as six labels in a grid, each in a cell named
// after its need ("hunger/Value"). It follows a unit's needs live; a gain is shown once, with "+".
#include <array>
#include <memory>

#include "platform/Event.h"
#include "town/StressData.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/Layout.h"
#include "ui/widgets/Widget.h"

namespace thornvale {

class UIUnitStressInfo : public Widget {
  public:
    explicit UIUnitStressInfo(std::string name = "StressInfo");

    // In the order of StressData::TYPES.
    std::array<Label*, 6> labels{};
    bool hideIfEmpty = false;

    // Shows `data` and re-shows it on each of its changes until other data is set. The data must
    // outlive this display or be replaced first (a unit's needs, a building configuration's).
    void SetData(StressData& data, bool hideIfEmpty);
    // Shows `data` once, without following it.
    void ShowValues(const StressData& data, bool hideIfEmpty);
    // Shows a gain once, "+" before positive values, empty needs hidden.
    void SetChangeData(const StressData& data);
    // The text a need's label shows now ("55", "+45").
    std::string ValueText(std::string_view need) const;

  protected:
    void OnDisable() override;

  private:
    void Show(const StressData& data, const char* positivePrefix);

    Grid* grid_ = nullptr;
    Subscription changed_;
};

}  // namespace thornvale

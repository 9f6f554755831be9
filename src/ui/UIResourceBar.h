#pragma once
// The resource bar: food, gold and elixir, each as an icon and a formatted amount on a pill (cargo is
// never shown). Any of the three labels may be left out. With `hideIfEmpty` an amount of 0 or less
// hides its pill and the rest close up; gains ("+1.5K") are shown that way.
#include "core/ResourceData.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/Layout.h"

namespace thornvale {

class UIResourceBar : public Node {
  public:
    // The standard bar: three pills in a row, `cellWidth` apart, the first centred at the origin.
    explicit UIResourceBar(std::string name = "ResourceBar", float cellWidth = 150);

    Label* foodText = nullptr;
    Label* goldText = nullptr;
    Label* elixirText = nullptr;
    bool hideIfEmpty = false;
    Grid* grid = nullptr;

    void SetData(const ResourceData& data) { Show(data, ""); }
    // Gains: empty amounts hidden, a "+" before each number.
    void SetAdditionData(const ResourceData& data);

  private:
    void Show(const ResourceData& data, const char* sign);
};

}  // namespace thornvale

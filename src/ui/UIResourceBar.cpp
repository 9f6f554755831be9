/*
 * Builds three pills in a grid and writes formatted amounts into their labels. `SetData` and
 * `SetAdditionData` both go through `Show`, which also hides empty pills and closes the gaps when
 * `hideIfEmpty` is set.
 */
#include "ui/UIResourceBar.h"

#include "ui/GUIUtils.h"
#include "ui/widgets/Sprite.h"

namespace thornvale {
namespace {

// A pill with the resource's icon on its left and the amount beside it.
Label& AddPill(Grid& grid, const char* name, const char* icon, float width) {
    auto& pill = grid.Add<Sprite>(name);
    pill.spriteName = "ui/hud_pill";
    pill.type = Sprite::Type::Sliced;
    pill.border = {14, 14, 14, 14};
    pill.size = {width - 10, 28};
    auto& picture = pill.Add<Sprite>("Icon");
    picture.spriteName = icon;
    picture.size = {26, 26};
    picture.depth = 1;
    // At a cell width of 150 the pill is 140 wide. The icon is centred at -53 and ends at -40, and
    // the 96-wide text box runs from -31 to 65, so they do not overlap.
    picture.localPosition = {-pill.size.x / 2 + 17, 0};
    auto& text = pill.Add<Label>("Text");
    text.size = {pill.size.x - 44, 24};
    text.localPosition = {17, 0};
    text.depth = 2;
    text.color = colors::kCream;
    text.style.size = 18;
    text.style.hAlign = HAlign::Center;
    text.style.vAlign = VAlign::Middle;
    text.style.shrink = true;
    return text;
}

}  // namespace

UIResourceBar::UIResourceBar(std::string name, float cellWidth) : Node(std::move(name)) {
    grid = &Add<Grid>("Grid");
    grid->cellWidth = cellWidth;
    grid->cellHeight = 40;
    foodText = &AddPill(*grid, "Food", "icons/food", cellWidth);
    goldText = &AddPill(*grid, "Gold", "icons/gold", cellWidth);
    elixirText = &AddPill(*grid, "Elixir", "icons/elixir", cellWidth);
    grid->Reposition();
}

void UIResourceBar::SetAdditionData(const ResourceData& data) {
    // The flag stays on, so a later `SetData` on the same bar hides empty pills too.
    hideIfEmpty = true;
    Show(data, "+");
}

void UIResourceBar::Show(const ResourceData& data, const char* sign) {
    const auto show = [&](Label* label, std::int64_t amount) {
        if (!label) return;
        // Appended, not `sign + text`: g++ 12's optimiser reports a false overlap in that form.
        std::string text = sign;
        text += GUIUtils::FormatMoney(amount);
        label->SetText(text);
        // The label's parent is its pill, so the icon and background go with the number.
        if (hideIfEmpty && label->Parent()) label->Parent()->SetActive(amount > 0);
    };
    show(foodText, data.food);
    show(goldText, data.gold);
    show(elixirText, data.elixir);
    if (hideIfEmpty && grid) grid->Reposition();
}

}  // namespace thornvale

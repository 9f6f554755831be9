/*
 * Builds one grid cell per entry of StressData::TYPES and rewrites every cell's number from a
 * StressData on each showing. The three setters differ in whether they keep a subscription, hide
 * zero cells and mark gains; all of them end in Show, which reads hideIfEmpty. Disabling the
 * widget drops the subscription, so following live data again takes a new SetData.
 */
#include "ui/UIUnitStressInfo.h"

#include "ui/PopupLayout.h"
#include "ui/widgets/Sprite.h"
#include "ui/widgets/TextFormat.h"

namespace thornvale {

UIUnitStressInfo::UIUnitStressInfo(std::string name) : Widget(std::move(name)) {
    size = {420, 40};
    grid_ = &Add<Grid>("Grid");
    grid_->cellWidth = 70;
    grid_->cellHeight = 36;
    grid_->localPosition = {-175, 0};
    for (std::size_t i = 0; i < StressData::TYPES.size(); ++i) {
        Node& cell = grid_->Add(std::string(StressData::TYPES[i]));
        auto& icon = cell.Add<Sprite>("Icon");
        icon.spriteName = "icons/need_" + std::string(StressData::TYPES[i]);
        icon.size = {24, 24};
        icon.localPosition = {-18, 0};
        icon.depth = 2;
        labels[i] = &layout::AddLabel(cell, "Value", {14, 0}, {44, 28}, 17, HAlign::Left);
    }
    grid_->Reposition();
}

void UIUnitStressInfo::SetData(StressData& data, bool hide) {
    changed_ = data.OnValueChanged.Subscribe([this, &data] { Show(data, ""); });
    hideIfEmpty = hide;
    Show(data, "");
}

void UIUnitStressInfo::ShowValues(const StressData& data, bool hide) {
    changed_ = Subscription();
    hideIfEmpty = hide;
    Show(data, "");
}

void UIUnitStressInfo::SetChangeData(const StressData& data) {
    changed_ = Subscription();
    hideIfEmpty = true;
    Show(data, "+");
}

void UIUnitStressInfo::Show(const StressData& data, const char* positivePrefix) {
    for (std::size_t i = 0; i < StressData::TYPES.size(); ++i) {
        const int value = data.GetValue(StressData::TYPES[i]);
        // The prefix goes only before values above 0: with "+", 45 reads "+45", while 0 stays "0".
        labels[i]->SetText(FormatText("{0}{1}", {value > 0 ? positivePrefix : "", value}));
        // The label's parent is the need's whole cell, so the icon goes with the number.
        labels[i]->Parent()->SetActive(!hideIfEmpty || value != 0);
    }
    grid_->Reposition();
}

// Answers from the label, so a hidden cell still gives its text; a name not in TYPES gives an
// empty string.
std::string UIUnitStressInfo::ValueText(std::string_view need) const {
    for (std::size_t i = 0; i < StressData::TYPES.size(); ++i)
        if (StressData::TYPES[i] == need) return labels[i]->Text();
    return {};
}

void UIUnitStressInfo::OnDisable() {
    changed_ = Subscription();
}

}  // namespace thornvale

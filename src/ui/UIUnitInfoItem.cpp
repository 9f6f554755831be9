/*
 * Fills a unit's row and decides which of its command buttons show and which can be pressed.
 * `SetData` starts a row afresh with no buttons, then one of the command setters shows those of
 * its mode, and `SyncGameData` works out again which visible buttons are enabled. A chosen merge
 * partner is held in `targetUnit_` and changes the merge and fire buttons until it is cleared. The
 * combat block reads its unit again every frame, while the rest of the row changes only through
 * these calls.
 */
#include "ui/UIUnitInfoItem.h"

#include <array>

#include "core/ConfigsManager.h"
#include "core/MapData.h"
#include "town/TownData.h"
#include "ui/GUIUtils.h"
#include "ui/PopupLayout.h"
#include "ui/widgets/Localization.h"
#include "units/BuildingConfig.h"
#include "units/UnitConfig.h"

namespace thornvale {

namespace {

// Indexed by the number of the unit's working status, so the order must match that enum. A status
// past the end shows as "Free".
constexpr std::array<const char*, 7> kWorkingStatusKeys{
    "Free", "Working", "Mining", "Charging", "WaitingForCharge", "Dancing", "Merging"};

const char* AttackTypeName(AttackType type) {
    return type == AttackType::Ranger ? "Ranger" : "Melee";
}

Button& AddRowButton(Node& row, const char* name, float x, const char* key, bool amber = false) {
    Button& button = layout::AddButton(row, name, {x, 46}, {96, 40}, key, amber);
    if (auto* caption = dynamic_cast<Label*>(button.FindChild("Label"))) caption->style.size = 17;
    return button;
}

}  // namespace

std::string UnitIcon(const std::string& unit) {
    return "icons/icon_unit_" + unit;
}

StressData CalculateStressOverall(const std::vector<std::shared_ptr<UnitData>>& units) {
    StressData overall;
    // Missing units are dropped first, so they neither add to the sums nor count in the divisor.
    std::vector<const UnitData*> listed;
    for (const auto& unit : units)
        if (unit) listed.push_back(unit.get());
    if (listed.empty()) {
        // This also keeps the division below from dividing by zero.
        overall.Fill();
        return overall;
    }
    for (std::string_view need : StressData::TYPES) {
        std::int64_t sum = 0;
        for (const UnitData* unit : listed) sum += unit->stress.GetValue(need);
        // The sum is 64-bit and the division drops the fraction: 50, 60 and 71 give 181 / 3 = 60.
        overall.SetValue(need, static_cast<int>(sum / static_cast<std::int64_t>(listed.size())));
    }
    return overall;
}

// ---- combat figures ----

UIUnitCombatInfo::UIUnitCombatInfo(std::string name) : Widget(std::move(name)) {
    // Five lines of 18 at the row's 0.8 scale end above the row's bottom edge.
    size = {300, 84};
    attackBaseText = &layout::AddLabel(*this, "AttackBaseText", {-75, -33}, {146, 18}, 15, HAlign::Left);
    healthText = &layout::AddLabel(*this, "HealthText", {75, -33}, {146, 18}, 15, HAlign::Left);
    attackTypeText = &layout::AddLabel(*this, "AttackTypeText", {-75, -15}, {146, 18}, 15, HAlign::Left);
    movementTypeText = &layout::AddLabel(*this, "MovementTypeText", {75, -15}, {146, 18}, 15, HAlign::Left);
    skillsText = &layout::AddLabel(*this, "SkillsText", {0, 3}, {296, 18}, 15, HAlign::Left);
    emotionDowngradeText =
        &layout::AddLabel(*this, "EmotionDowngradeText", {0, 21}, {296, 18}, 15, HAlign::Left);
    elixirMineText = &layout::AddLabel(*this, "ElixirMineText", {0, 39}, {296, 18}, 15, HAlign::Left);
}

void UIUnitCombatInfo::SetData(const std::shared_ptr<UnitData>& unit) {
    data_ = unit;
    Show();
}

void UIUnitCombatInfo::Show() {
    // Without a unit or its combat data the labels keep their last text.
    if (!data_ || !data_->combat) return;
    const auto& combat = *data_->combat;
    const auto config = data_->config();
    attackBaseText->SetText(FormatText("{0}: {1}", {Localization::Get("unit_atk_base"), combat.attackBase}));
    healthText->SetText(
        FormatText("{0}: {1}/{2}", {Localization::Get("unit_point"), combat.health, combat.healthMax}));
    const auto* combatConfig = config ? config->combat.get() : nullptr;
    attackTypeText->SetText(combatConfig ? AttackTypeName(combatConfig->attackType) : "");
    // Walking is every unit's way; only a rider's is worth a line.
    const bool rider = combatConfig && combatConfig->movementType == MovementType::Rider;
    movementTypeText->SetText(rider ? "Rider" : "");

    // Elixir per second at the mine: production × 1000 ÷ (duration × the mine's cycle), in single precision.
    const auto mine = ConfigsManager::GetBuildingConfig("ElixirMine");
    std::string mining;
    // Only a kind with its own work factors at the mine mines there; the defaults would show any
    // warrior as a miner.
    if (config && mine && config->workingBuildings.Find("ElixirMine")) {
        // With production 2, duration 5 and a mine working time of 1000 the line shows 2 × 1000 ÷
        // (5 × 1000) = 0.4. A zero divisor leaves `mining` empty, and the line with it.
        const float p = static_cast<float>(config->GetWorkingProduction("ElixirMine", data_->level));
        const float d = static_cast<float>(config->GetWorkingDuration("ElixirMine", data_->level));
        const float t = static_cast<float>(mine->workingTime);
        if (d * t != 0.0f) mining = FormatArg(p * 1000.0f / (d * t)).Format("0.##");
    }
    elixirMineText->SetText(mining.empty() ? std::string()
                                           : Localization::Format("unit_info_elixir_mining", {mining}));

    // Both the kind's configuration and the unit itself must give a daily figure, otherwise the
    // line is blank.
    const auto perDay = config && config->stressPerDay ? data_->GetStressPerDay() : std::nullopt;
    emotionDowngradeText->SetText(
        perDay ? Localization::Format("unit_info_emotion_downgrade", {perDay->Health()}) : std::string());

    std::string skills;
    if (const auto* list = data_->GetSkills())
        for (UnitSkillType skill : *list)
            skills += (skills.empty() ? "" : ", ") + Localization::Get(UnitSkillTypeName(skill));
    skillsText->SetText(Localization::Format("unit_info_skills", {skills}));
}

void UIUnitCombatInfo::Update(float dt) {
    Widget::Update(dt);
    // Reading the unit again each frame lets changes in health show without another `SetData`.
    Show();
}

void UIUnitCombatInfo::OnDisable() {
    // The block lets go of the unit when it is disabled, so it needs a new `SetData` before it
    // shows figures again.
    data_.reset();
}

// ---- average needs ----

UIOverallStressLevel::UIOverallStressLevel(std::string name) : Widget(std::move(name)) {
    size = {460, 40};
    container = &Add("Container");
    // Cells are 76 apart, so the six run from -190 to 190, centred on the widget.
    float x = -190;
    for (std::string_view need : StressData::TYPES) {
        Node& cell = container->Add(std::string(need));
        cell.localPosition = {x, 0};
        auto& icon = cell.Add<Sprite>("Icon");
        icon.spriteName = "icons/need_" + std::string(need);
        icon.size = {22, 22};
        icon.localPosition = {-24, 0};
        icon.depth = 2;
        auto& bar = cell.Add<ProgressBar>("Bar");
        bar.size = {42, 12};
        bar.localPosition = {10, 0};
        bar.border = {4, 4, 4, 4};
        x += 76;
    }
}

void UIOverallStressLevel::SetData(const StressData& data) {
    for (std::string_view need : StressData::TYPES)
        if (auto* bar = container->Find<ProgressBar>(std::string(need) + "/Bar"))
            bar->value = static_cast<float>(data.GetValue(need)) / 100.0f;
}

float UIOverallStressLevel::Value(std::string_view need) const {
    const auto* bar = container->Find<ProgressBar>(std::string(need) + "/Bar");
    return bar ? bar->value : 0;
}

// ---- the row ----

UIUnitInfoItem::UIUnitInfoItem(std::string name) : GameDataObject(std::move(name)) {
    size = {480, 184};
    auto& frame = Add<Sprite>("Frame");
    frame.spriteName = "ui/row_bg";
    frame.type = Sprite::Type::Sliced;
    frame.border = {12, 12, 12, 12};
    frame.size = size;
    icon = &Add<Sprite>("Icon");
    icon->size = {56, 56};
    icon->localPosition = {-200, -36};
    icon->depth = 1;
    nameText = &layout::AddLabel(*this, "NameText", {-70, -58}, {200, 26}, 20, HAlign::Left);
    levelText = &layout::AddLabel(*this, "LevelText", {-70, -34}, {200, 20}, 16, HAlign::Left);
    statusText = &layout::AddLabel(*this, "StatusText", {150, -58}, {170, 22}, 16, HAlign::Right);
    resPerDayText = &layout::AddLabel(*this, "ResPerDayText", {150, -36}, {170, 20}, 15, HAlign::Right);
    stressInfo = &Add<UIUnitStressInfo>("StressInfo");
    stressInfo->localPosition = {0, -4};
    combatInfo = &Add<UIUnitCombatInfo>("CombatInfo");
    combatInfo->localPosition = {-80, 50};
    combatInfo->localScale = {0.8f, 0.8f};
    // There are only two button places, x 88 and x 188. Assign and merge share the first and the
    // other four share the second, so two buttons of the same place must not be shown together.
    assignTaskBtn = &AddRowButton(*this, "BtnAssign", 88, "btn_assign");
    cancelTaskBtn = &AddRowButton(*this, "BtnCancelTask", 188, "btn_cancel_task", true);
    fightBtn = &AddRowButton(*this, "BtnFight", 188, "btn_fight");
    mergeBtn = &AddRowButton(*this, "BtnMerge", 88, "btn_merge");
    cancelMergeBtn = &AddRowButton(*this, "BtnCancelMerge", 188, "btn_cancel_merge", true);
    fireBtn = &AddRowButton(*this, "BtnFire", 188, "btn_fire", true);
    // The callbacks are looked up at the click, so an owner can set or replace them after the row
    // is built. An unset one does nothing.
    assignTaskBtn->onClick.Add([this](Button&) {
        if (OnAssignTask) OnAssignTask();
    });
    fightBtn->onClick.Add([this](Button&) {
        if (OnAssignTask) OnAssignTask();
    });
    mergeBtn->onClick.Add([this](Button&) {
        if (OnMerge) OnMerge();
    });
    cancelMergeBtn->onClick.Add([this](Button&) {
        if (OnCancelMerge) OnCancelMerge();
    });
    fireBtn->onClick.Add([this](Button&) { OnFireBtnClick(); });
    SetNoneCommand();
}

// Call this before a command setter, because it hides every button and forgets the merge or fight
// target. A null unit stops after that reset, and the labels keep their old text.
void UIUnitInfoItem::SetData(const std::shared_ptr<UnitData>& unit,
                             const std::shared_ptr<BuildingData>& workingBd) {
    data_ = unit;
    workingBd_ = workingBd;
    targetUnit_.reset();
    SetNoneCommand();
    if (!unit) return;
    stressInfo->SetData(unit->stress, false);
    // A unit counts as a fighter only when its combat data carries a unit id other than 0. Others
    // show neither level nor combat figures.
    const bool fights = unit->combat && unit->combat->unitId != 0;
    combatInfo->SetActive(fights);
    levelText->SetActive(fights);
    if (fights) combatInfo->SetData(unit);
    nameText->SetText(GUIUtils::GetUnitDisplayName(unit->name));
    levelText->SetText(Localization::Format("unit_level", {unit->level}));
    icon->spriteName = UnitIcon(unit->name);
    const auto config = unit->config();
    resPerDayText->SetActive(config && config->resourcesPerDay);
    if (config && config->resourcesPerDay)
        resPerDayText->SetText(GUIUtils::FormatResource(config->resourcesPerDay->GetCost(unit->level), true));
    SyncGameData();
}

void UIUnitInfoItem::SetNoneCommand() {
    // Only visibility changes here. `isEnabled` keeps its value until a later sync or merge call
    // sets it.
    for (Button* button : {assignTaskBtn, cancelTaskBtn, fightBtn, mergeBtn, cancelMergeBtn, fireBtn})
        button->SetActive(false);
}

void UIUnitInfoItem::SetMiningCommand(const std::shared_ptr<BuildingData>& building) {
    // The building has to be stored before the sync, which tests the assign button against it.
    workingBd_ = building;
    assignTaskBtn->SetActive(true);
    cancelTaskBtn->SetActive(true);
    SyncGameData();
}

void UIUnitInfoItem::SetFightCommand(const std::shared_ptr<UnitData>& target) {
    targetUnit_ = target;
    fightBtn->SetActive(true);
    SyncGameData();
}

void UIUnitInfoItem::SetDefaultCommand() {
    mergeBtn->SetActive(true);
    fireBtn->SetActive(true);
    SyncGameData();
}

// Puts the row into merge mode around the chosen `first`. The row of `first` itself swaps its fire
// button for cancel-merge, which sits in the same place, and its merge button goes off because a
// unit can't merge with itself. Other rows keep the fire button, but disabled.
void UIUnitInfoItem::SetMergeUnit(const std::shared_ptr<UnitData>& first) {
    targetUnit_ = first;
    fireBtn->isEnabled = false;
    mergeBtn->isEnabled = GetMergeBtnStatus();
    const bool isFirst = first && data_ && first->id == data_->id;
    cancelMergeBtn->SetActive(isFirst);
    fireBtn->SetActive(!isFirst);
}

void UIUnitInfoItem::CancelMergeUnit() {
    // The target must be cleared before the sync at the end, which would otherwise disable fire
    // again and judge merging against the old partner.
    targetUnit_.reset();
    fireBtn->isEnabled = true;
    mergeBtn->isEnabled = true;
    cancelMergeBtn->SetActive(false);
    fireBtn->SetActive(true);
    SyncGameData();
}

bool UIUnitInfoItem::GetMergeBtnStatus() const {
    if (!data_ || !data_->CanMerge()) return false;
    if (!targetUnit_) return true;
    // With a level 2 unit chosen, only a different unit of the same name and also at level 2
    // passes. With none chosen, `CanMerge` alone decides.
    return targetUnit_->name == data_->name && targetUnit_->level == data_->level &&
           targetUnit_->id != data_->id;
}

bool UIUnitInfoItem::IsFreeForOrders(const UnitData& unit) {
    using S = UnitData::Status;
    // Any one of these states rules out new orders: removed, gone from town, lost or leaving a
    // fight, off the map, or in a merge.
    return !unit.removed && !unit.IsLeavedTown() && unit.status != S::LostFight &&
           unit.status != S::LeaveFight && unit.status != S::GoOutMap && !unit.IsInMerging();
}

void UIUnitInfoItem::SyncGameData() {
    if (!data_) return;
    const UnitData& unit = *data_;
    const bool free = IsFreeForOrders(unit);
    // Assigning is off when the unit already works in this building or the building has no wait
    // slot. Hidden buttons are skipped, here and below, since they belong to another mode.
    if (workingBd_ && assignTaskBtn->ActiveSelf())
        assignTaskBtn->isEnabled = free && unit.workingBd != workingBd_->id && workingBd_->HasWaitSlot(true);
    if (mergeBtn->ActiveSelf()) mergeBtn->isEnabled = GetMergeBtnStatus();
    // Fighting and firing also need the unit to be outside any fighting area, which assigning does
    // not.
    const bool outOfFights = free && unit.fightingAreaId == 0;
    if (fightBtn->ActiveSelf()) fightBtn->isEnabled = outOfFights;
    // While a first unit is chosen for a merge, no one is dismissed.
    if (fireBtn->ActiveSelf()) fireBtn->isEnabled = outOfFights && !targetUnit_;
    // The cast is to an unsigned type, so a negative status would turn into a huge number and also
    // fall back to "Free".
    const auto status = static_cast<std::size_t>(unit.GetWorkingStatus());
    statusText->SetKey(status < kWorkingStatusKeys.size() ? kWorkingStatusKeys[status] : "Free");
}

void UIUnitInfoItem::OnFireBtnClick() {
    const auto town = TownData::Current();
    // The town is asked again at the click, so the button's last enabled state is not relied on.
    // The dismissal goes on only when the result of `CanFireUnit` tests false.
    if (!town || town->CanFireUnit(data_)) return;
    town->FireUnit(data_);
    // Set only after a dismissal went through, so a refused click does not mark the map as
    // changed.
    MapData::modified = true;
}

void UIUnitInfoItem::OnDisable() {
    // The unit itself is kept, so a sync still works once the row is shown again. The assign
    // button is not refreshed until a building is set again, and a pending merge choice is
    // forgotten.
    workingBd_.reset();
    targetUnit_.reset();
}

}  // namespace thornvale

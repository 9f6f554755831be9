/*
 * Runs whole widget trees under a UIRoot: pointer events go in at the top, and the tests look at
 * which callbacks fired, where children were placed and what was drawn. Clicks are collected as
 * names in a string log. Drawing goes to a RecordingCanvas whose commands are then compared in
 * window pixels. Layouts need an explicit Reposition after their children or settings change.
 * Expected positions follow from the default centred pivot, except where a test sets the pivot to
 * the top left corner.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/RecordingCanvas.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/EventListener.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/Layout.h"
#include "ui/widgets/NodeTweens.h"
#include "ui/widgets/ProgressBar.h"
#include "ui/widgets/ScrollView.h"
#include "ui/widgets/UIRoot.h"

namespace thornvale {
namespace {

// Makes a button that logs its own name when clicked. The name is captured by value because the
// parameter ends with this call, but the log is captured by reference and must still exist
// whenever a click can happen. `at` is the button's centre under the default pivot: {100, 100}
// with size {100, 100} covers 50 to 150 both ways.
Button& AddButton(Node& parent, const std::string& name, Vector2 at, Vector2 size,
                  std::vector<std::string>& log) {
    auto& b = parent.Add<Button>(name);
    b.localPosition = at;
    b.size = size;
    b.onClick.Add([&log, name](Button&) { log.push_back(name); });
    return b;
}

// Press and release at one point without a move in between, which counts as a click on whatever is
// topmost there.
void Tap(UIRoot& root, Vector2 at) {
    root.PointerDown(at);
    root.PointerUp(at);
}

TEST(Widgets, HitTestingIsTopDownByPanelDepthThenWidgetDepth) {
    UIRoot root;
    std::vector<std::string> log;
    auto& low = root.Add<Panel>("Low");
    auto& high = root.Add<Panel>("High");
    high.depth = 10;
    low.depth = 20;  // drawn later though added first
    AddButton(high, "Under", {100, 100}, {100, 100}, log);
    AddButton(low, "Over", {120, 120}, {100, 100}, log);
    Button& inside = AddButton(high, "Inside", {300, 300}, {100, 100}, log);
    Button& topInside = AddButton(high, "TopInside", {300, 300}, {50, 50}, log);
    topInside.depth = 5;
    inside.depth = 6;  // the bigger depth wins within one panel

    // {130, 130} lies in both Under (50 to 150) and Over (70 to 170), and the panel depth of 20
    // beats 10. {60, 60} lies in Under alone.
    Tap(root, {130, 130});
    Tap(root, {60, 60});
    Tap(root, {300, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"Over", "Under", "Inside"}));
    EXPECT_TRUE(root.IsPointerOverUI({300, 300}));
    EXPECT_FALSE(root.IsPointerOverUI({500, 900}));

    // An inactive widget drops out of hit testing, so the tap falls through to the next one below.
    inside.SetActive(false);
    Tap(root, {300, 300});
    EXPECT_EQ(log.back(), "TopInside");
}

TEST(Widgets, AClickNeedsPressAndReleaseOnTheSameEnabledButton) {
    UIRoot root;
    RecordingAudio audio;
    // The sound is set for the whole Button class, not for one instance.
    Button::InstallClickSound(&audio, "Sounds/button");
    std::vector<std::string> log;
    Button& a = AddButton(root, "A", {100, 100}, {100, 100}, log);
    Button& b = AddButton(root, "B", {300, 100}, {100, 100}, log);
    root.PointerDown({100, 100});
    root.PointerUp({300, 100});  // released on another button
    EXPECT_TRUE(log.empty());
    root.PointerDown({100, 100});
    root.PointerMove({130, 100});  // moved too far: a drag, not a tap
    // The release is back on the starting point, so only the distance moved in between can have
    // cancelled the click.
    root.PointerUp({100, 100});
    EXPECT_TRUE(log.empty());
    a.isEnabled = false;
    Tap(root, {100, 100});
    EXPECT_TRUE(log.empty());
    b.silent = true;
    Tap(root, {300, 100});
    a.isEnabled = true;
    Tap(root, {100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(audio.Sounds(), (std::vector<std::string>{"Sounds/button"}));  // B was silent
    // Takes the class-wide sound out again before the local recorder is destroyed, so that later
    // tests do not play into a dead object.
    Button::InstallClickSound(nullptr, "");
}

TEST(Widgets, TheFramesInputReachesButtonsInAResizedWindow) {
    UIRoot root;
    std::vector<std::string> log;
    AddButton(root, "Play", {270, 480}, {200, 80}, log);
    InputState input;
    // The window is twice the 540 by 960 design size, so the press at {540, 960} maps to {270,
    // 480}, the centre of the button. The release maps to {272.5, 481}, which is still on it.
    input.BeginFrame({{InputEvent::Kind::Resized, 0, {1080, 1920}},
                      {InputEvent::Kind::PointerDown, 1, {100, 100}},  // a second finger: not for the UI
                      {InputEvent::Kind::PointerDown, 0, {540, 960}},
                      {InputEvent::Kind::PointerUp, 0, {545, 962}}});
    root.ProcessInput(input);
    EXPECT_EQ(log, (std::vector<std::string>{"Play"}));
    EXPECT_EQ(root.localScale, (Vector2{2, 2}));
    EXPECT_FALSE(root.IsPointerOverUI({100, 100}));
}

TEST(Widgets, ToggleFlipsAndShowsItsCheckmark) {
    UIRoot root;
    auto& toggle = root.Add<Toggle>("Sound");
    toggle.localPosition = {100, 100};
    toggle.size = {60, 60};
    Node& mark = toggle.Add("Checkmark");
    std::vector<bool> changes;
    toggle.onChange.Add([&](bool v) { changes.push_back(v); });
    // The checkmark was added after the toggle and starts out active; by the end of the first step
    // it matches the value, false.
    root.Step(0.016f);
    EXPECT_FALSE(mark.ActiveSelf());
    Tap(root, {100, 100});
    EXPECT_TRUE(toggle.Value());
    EXPECT_TRUE(mark.ActiveSelf());
    // Setting the value it already has raises no change, so the list holds just the two taps.
    toggle.SetValue(true);
    Tap(root, {100, 100});
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST(Widgets, ListenersTakePressClickAndDragOnAnyWidget) {
    UIRoot root;
    auto& w = root.Add<Widget>("Area");
    w.localPosition = {200, 200};
    w.size = {100, 100};
    std::vector<std::string> log;
    auto& l = EventListener::Get(w);
    l.onPress = [&](Node&, const PointerEvent&) { log.push_back("press"); };
    l.onClick = [&](Node&, const PointerEvent&) { log.push_back("click"); };
    // The delta is measured from the previous pointer event, not from the press: 220 - 200 = 20,
    // then 225 - 220 = 5. The drag also keeps the second release from counting as a click.
    l.onDrag = [&](Node&, const PointerEvent& e) { log.push_back("drag " + std::to_string(int(e.delta.x))); };
    Tap(root, {200, 200});
    root.PointerDown({200, 200});
    root.PointerMove({220, 200});
    root.PointerMove({225, 200});
    root.PointerUp({225, 200});
    EXPECT_EQ(log, (std::vector<std::string>{"press", "click", "press", "drag 20", "drag 5"}));
}

TEST(Widgets, ScrollViewClipsDragsAndResets) {
    UIRoot root;
    std::vector<std::string> log;
    auto& view = root.Add<ScrollView>("List");
    view.localPosition = {270, 300};
    view.size = {200, 200};  // spans y 200 … 400
    auto& grid = view.Content().Add<Grid>("Grid");
    grid.cellHeight = 100;
    grid.maxPerLine = 1;
    for (int i = 0; i < 5; ++i) {
        Button& b = AddButton(grid, "Item" + std::to_string(i), {}, {200, 100}, log);
        // With a top left pivot a button fills its cell exactly: item i covers content y from 100
        // * i to 100 * (i + 1).
        b.pivot = {0, 0};
    }
    grid.Reposition();
    root.Step(0.016f);
    EXPECT_EQ(grid.Child(3).localPosition, (Vector2{0, 300}));
    EXPECT_FLOAT_EQ(view.ContentLength(), 500);

    // Item 3 lies below the window: it is neither tapped nor drawn unclipped.
    Tap(root, {270, 350});
    // At offset 0 content y is screen y minus 200. The tap at 350 meets content y 150, item 1;
    // this one would meet 350, item 3, but the window ends at 400.
    Tap(root, {270, 550});
    EXPECT_EQ(log, (std::vector<std::string>{"Item1"}));
    RecordingCanvas canvas;
    root.DrawTree(canvas);
    // The clip is the view's own rectangle: the centre {270, 300} less half the size gives the
    // corner {170, 200}.
    for (const DrawCommand& c : canvas.Commands()) EXPECT_EQ(c.clip, (RectF{170, 200, 200, 200}));

    // Dragging up by 150 shows items 1 … 3; the drag clicks nothing.
    root.PointerDown({270, 390});
    root.PointerMove({270, 300});
    root.PointerMove({270, 240});
    root.PointerUp({270, 240});
    EXPECT_FLOAT_EQ(view.Offset(), 150);
    EXPECT_EQ(log.size(), 1u);
    Tap(root, {270, 360});  // content y 310: item 3
    EXPECT_EQ(log.back(), "Item3");
    // The offset stops at content length minus window height, 500 - 200 = 300.
    view.Scroll(1000);
    EXPECT_FLOAT_EQ(view.Offset(), 300);  // no gap after the last item
    // One notch moves the content back by 60.
    root.Wheel({270, 300}, 1);
    EXPECT_FLOAT_EQ(view.Offset(), 240);
    view.ResetPosition();
    EXPECT_FLOAT_EQ(view.Offset(), 0);
}

TEST(Widgets, GridAndTableLayOutInChildOrder) {
    Node root("Root");
    auto& grid = root.Add<Grid>("Grid");
    grid.cellWidth = 50;
    grid.cellHeight = 40;
    grid.maxPerLine = 3;
    for (int i = 0; i < 5; ++i) {
        std::string name = "C";  // appended, not concatenated: g++ 12 at -O2 warns falsely on "C" + string
        grid.Add(name += std::to_string(i));
    }
    // An inactive child takes no cell. Children 0, 2 and 3 fill the first line of three, and child
    // 4 opens the second.
    grid.Child(1).SetActive(false);
    grid.Reposition();
    EXPECT_EQ(grid.Child(0).localPosition, (Vector2{0, 0}));
    EXPECT_EQ(grid.Child(2).localPosition, (Vector2{50, 0}));
    EXPECT_EQ(grid.Child(4).localPosition, (Vector2{0, 40}));
    // Lines now run downwards, so maxPerLine counts rows: child 4 heads the second column, at x
    // 50.
    grid.arrangement = Grid::Arrangement::Vertical;
    grid.Reposition();
    EXPECT_EQ(grid.Child(4).localPosition, (Vector2{40 * 0 + 50, 0}));

    auto& table = root.Add<Table>("Table");
    table.columns = 2;
    // Padding goes between cells, not round the outside. Column 0 is max(100, 80) = 100 wide, so
    // column 1 starts at 110; row 0 is max(20, 40) = 40 high, so row 1 starts at 45. The total is
    // 110 + 50 by 45 + 30.
    table.padding = {10, 5};
    const Vector2 sizes[] = {{100, 20}, {50, 40}, {80, 30}};
    for (const Vector2 s : sizes) {
        auto& w = table.Add<Widget>("W");
        w.size = s;
        w.pivot = {0, 0};
    }
    table.Reposition();
    EXPECT_EQ(table.Child(0).localPosition, (Vector2{0, 0}));
    EXPECT_EQ(table.Child(1).localPosition, (Vector2{110, 0}));
    EXPECT_EQ(table.Child(2).localPosition, (Vector2{0, 45}));
    EXPECT_EQ(table.ContentSize(), (Vector2{160, 75}));
}

TEST(Widgets, DrawingFollowsAlphaTintFillAndScale) {
    UIRoot root;
    root.Resize({1080, 1920});  // twice the design size
    auto& panel = root.Add<Panel>("P");
    panel.alpha = 0.5f;
    auto& bar = panel.Add<ProgressBar>("Bar");
    bar.localPosition = {100, 100};
    bar.size = {200, 20};
    bar.value = 0.25f;
    auto& label = panel.Add<Label>("Title");
    label.localPosition = {270, 50};
    label.size = {300, 40};
    label.style.size = 20;
    label.SetText("Hello");
    auto& icon = panel.Add<Sprite>("Icon");
    icon.spriteName = "icons/coin";
    icon.size = {32, 32};
    icon.fill = Sprite::Fill::Radial;
    icon.fillAmount = 0.5f;

    RecordingCanvas canvas;
    root.DrawTree(canvas);
    const auto bars = canvas.CommandsOf(DrawCommand::Kind::NineSlice);
    ASSERT_EQ(bars.size(), 2u);
    // The background comes first, then the filled part. The bar's corner is {100 - 100, 100 - 10}
    // = {0, 90}, doubled to {0, 180}; a value of 0.25 gives the fill 100 of the 400 pixels.
    EXPECT_EQ(bars[0].rect, (RectF{0, 180, 400, 40}));
    EXPECT_EQ(bars[1].rect, (RectF{0, 180, 100, 40}));
    // The panel's alpha of 0.5 reaches the bar: 255 * 0.5 rounds to 128.
    EXPECT_EQ(bars[1].color.a, 128);
    const auto texts = canvas.CommandsOf(DrawCommand::Kind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].name, "Hello");
    EXPECT_EQ(texts[0].rect, (RectF{240, 60, 600, 80}));
    // A partial radial fill is no rectangle, so the icon is drawn as triangles.
    EXPECT_EQ(canvas.CommandsOf(DrawCommand::Kind::Triangles).size(), 1u);

    // A colour tween ends on its colour in a later update.
    TweenColor::Begin(label, 0.1f, Color::Hex(0xFF0000));
    root.StepTweens(0.2f);
    EXPECT_EQ(label.color, Color::Hex(0xFF0000));
}

}  // namespace
}  // namespace thornvale

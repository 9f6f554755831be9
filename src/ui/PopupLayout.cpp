/*
 * Creates the common popup pieces as children of the node passed in and answers references, which
 * callers use for further changes. AddPopupPanel joins the backdrop, panel and close button, while
 * the button and icon label build on AddLabel. Depths set the stacking, from -1 for the backdrop
 * to 3 for the close button.
 */
#include "ui/PopupLayout.h"

namespace thornvale::layout {

Sprite& AddBlackSprite(Node& popup, Color color) {
    auto& black = popup.Add<Sprite>("BlackSprite");
    black.color = color;
    black.size = {3000, 4000};
    black.depth = -1;
    return black;
}

Sprite& AddBackground(Node& popup, Vector2 size) {
    auto& bg = popup.Add<Sprite>("Background");
    bg.spriteName = "ui/panel";
    bg.type = Sprite::Type::Sliced;
    bg.border = {18, 18, 18, 20};
    bg.size = size;
    bg.interactive = true;  // taps on the panel stay on the panel
    return bg;
}

Label& AddLabel(Node& parent, std::string name, Vector2 position, Vector2 size, float fontSize,
                HAlign align) {
    auto& label = parent.Add<Label>(std::move(name));
    label.localPosition = position;
    label.size = size;
    label.depth = 2;
    label.style.size = fontSize;
    label.style.hAlign = align;
    label.style.vAlign = VAlign::Middle;
    // Wrapping and shrinking are defaults; callers that need one fixed text size switch them off
    // on the returned label.
    label.style.wrap = true;
    label.style.shrink = true;
    return label;
}

Label& AddLabelWithIcon(Node& parent, std::string name, Vector2 position, Vector2 size, float fontSize,
                        std::string iconSprite) {
    Label& label = AddLabel(parent, std::move(name), position, size, fontSize, HAlign::Left);
    auto& icon = label.Add<Sprite>("Icon");
    icon.spriteName = std::move(iconSprite);
    icon.size = {fontSize + 4, fontSize + 4};
    icon.depth = 1;
    // Leaves a gap of 6 beside the box: for width 200 and font size 20 the icon is 24 wide and its
    // centre is at -100 - 12 - 6 = -118.
    icon.localPosition = {-size.x / 2 - icon.size.x / 2 - 6, 0};
    return label;
}

Button& AddButton(Node& parent, std::string name, Vector2 position, Vector2 size,
                  const std::string& captionKey, bool amber) {
    auto& button = parent.Add<Button>(std::move(name));
    button.localPosition = position;
    button.size = size;
    button.depth = 1;
    button.spriteName = amber ? "ui/button_amber_normal" : "ui/button_green_normal";
    button.type = Sprite::Type::Sliced;
    button.border = {14, 12, 14, 14};
    Label& caption = AddLabel(button, "Label", {0, 0}, size, 22);
    caption.color = colors::kCream;
    caption.SetKey(captionKey);
    return button;
}

Button& AddCloseButton(Node& background, Vector2 backgroundSize) {
    auto& close = background.Add<Button>("BtnClose");
    close.spriteName = "ui/button_round_close";
    close.size = {40, 40};
    close.depth = 3;
    // The centre is 16 inside the corner and the button reaches 20 from it, so it overhangs the
    // panel by 4 on both sides.
    close.localPosition = {backgroundSize.x / 2 - 16, -backgroundSize.y / 2 + 16};
    return close;
}

Sprite& AddPopupPanel(PopupBase& popup, Vector2 size) {
    AddBlackSprite(popup);
    Sprite& bg = AddBackground(popup, size);
    // Holds the popup by reference, which works because the button sits inside that popup's own
    // tree.
    AddCloseButton(bg, size).onClick.Add([&popup](Button&) { popup.Dismiss(); });
    return bg;
}

}  // namespace thornvale::layout

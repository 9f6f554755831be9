#pragma once
// The pieces every popup's layout is made of, in the UI skin: the dimmed backdrop, the parchment
// panel that slides in, titles, texts and buttons. Positions are about the popup's centre.
#include <string>

#include "ui/PopupBase.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/Sprite.h"

namespace thornvale {

namespace layout {

// The dimmed backdrop named "BlackSprite": the manager sizes it and makes a tap on it close the popup.
Sprite& AddBlackSprite(Node& popup, Color color = Color::Hex(0x000000, 160));
// The parchment panel named "Background", `size` about the centre.
Sprite& AddBackground(Node& popup, Vector2 size);
Label& AddLabel(Node& parent, std::string name, Vector2 position, Vector2 size, float fontSize,
                HAlign align = HAlign::Center);
// A label whose text starts at its box's left edge, with a small picture just left of the box that says
// what the text is (a clock before a duration); the picture is the label's child "Icon".
Label& AddLabelWithIcon(Node& parent, std::string name, Vector2 position, Vector2 size, float fontSize,
                        std::string iconSprite);
// A green (or amber) button with a centred caption child "Label".
Button& AddButton(Node& parent, std::string name, Vector2 position, Vector2 size,
                  const std::string& captionKey, bool amber = false);
// The round close button named "BtnClose" at the panel's top-right corner.
Button& AddCloseButton(Node& background, Vector2 backgroundSize);
// The usual popup: the backdrop, the panel of `size` and, at its corner, the close button that
// dismisses the popup. Answers the panel.
Sprite& AddPopupPanel(PopupBase& popup, Vector2 size);

}  // namespace layout

}  // namespace thornvale

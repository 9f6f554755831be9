#pragma once
// Pictures: a Sprite draws a picture (or atlas frame) whole, as a 9-slice, or partly filled
// (horizontally from the left, or radially clockwise from the top); a Texture draws a whole picture.
#include <string>

#include "ui/widgets/Widget.h"

namespace thornvale {

class Sprite : public Widget {
  public:
    enum class Type { Simple, Sliced };
    enum class Fill { None, Horizontal, Radial };

    using Widget::Widget;

    std::string spriteName;  // picture path; empty draws a plain rectangle of `color`
    Type type = Type::Simple;
    Insets border;  // for Sliced
    Fill fill = Fill::None;
    float fillAmount = 1.0f;  // 0 … 1
    float cornerRadius = 0;   // for the plain rectangle

    void Draw(Canvas& canvas) override;
};

class Texture : public Widget {
  public:
    using Widget::Widget;
    std::string path;
    void Draw(Canvas& canvas) override;
};

}  // namespace thornvale

#pragma once
// A bar: the background picture over the whole rectangle and the foreground over `value` of its
// width from the left (9-slices when borders are given, plain rounded bars without pictures).
#include <string>

#include "ui/widgets/Widget.h"

namespace thornvale {

class ProgressBar : public Widget {
  public:
    using Widget::Widget;

    float value = 0;  // 0 … 1
    std::string background = "ui/bar_bg";
    std::string foreground = "ui/bar_fill_green";
    Insets border{8, 8, 8, 8};
    Color backgroundColor = colors::kWhite;

    void Draw(Canvas& canvas) override;
};

}  // namespace thornvale

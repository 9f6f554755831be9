#pragma once
// A text in a box. The text is either set directly or comes from a localisation key, and follows the
// language when it changes. The label keeps what it last resolved (the final text and its style), so
// a frame that changes nothing hands the canvas exactly the same text and style, which the canvas
// serves from its cache of rendered text without drawing a glyph.
#include <cstdint>
#include <optional>
#include <string>

#include "ui/widgets/Widget.h"

namespace thornvale {

class Label : public Widget {
  public:
    explicit Label(std::string name = "");
    ~Label() override;

    // Font, size, alignment, shrink and wrap; the colour is the widget's `color`.
    TextStyle style;

    // Shows `text` as it stands (clears the key).
    void SetText(std::string text);
    // Shows the localised text of `key`, kept up to date when the language changes.
    void SetKey(std::string key);
    const std::string& Text() const { return text_; }
    const std::string& Key() const { return key_; }

    // The size the text takes in its style (cached until the text or style changes).
    Vector2 PrintedSize(Canvas& canvas);

    void Draw(Canvas& canvas) override;

  private:
    std::string text_;
    std::string key_;
    std::uint64_t languageToken_ = 0;
    std::optional<Vector2> measured_;
    TextStyle measuredStyle_;
};

}  // namespace thornvale

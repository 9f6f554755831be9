/*
 * Resolves a label's text and draws it at the widget's world scale and alpha. A new text or a
 * language change drops the measured size, and PrintedSize measures again on the next request. The
 * language handler captures `this`, so the destructor must remove it by its token before the label
 * is gone.
 */
#include "ui/widgets/Label.h"

#include "ui/widgets/Localization.h"

namespace thornvale {

Label::Label(std::string name) : Widget(std::move(name)) {
    color = colors::kInk;
    languageToken_ = Localization::OnLanguageChanged().Add([this] {
        if (!key_.empty()) {
            text_ = Localization::Get(key_);
            measured_.reset();
        }
    });
}

Label::~Label() {
    Localization::OnLanguageChanged().Remove(languageToken_);
}

void Label::SetText(std::string text) {
    // The key goes even when the text is equal, or the next language change would overwrite the
    // fixed text.
    key_.clear();
    if (text == text_) return;
    text_ = std::move(text);
    measured_.reset();
}

void Label::SetKey(std::string key) {
    if (key == key_) return;
    key_ = std::move(key);
    text_ = Localization::Get(key_);
    measured_.reset();
}

Vector2 Label::PrintedSize(Canvas& canvas) {
    const bool sameStyle = measuredStyle_.font == style.font && measuredStyle_.size == style.size &&
                           measuredStyle_.wrap == style.wrap;
    if (!measured_ || !sameStyle) {
        measured_ = canvas.MeasureText(text_, style, style.wrap ? size.x : 0);
        measuredStyle_ = style;
    }
    return *measured_;
}

void Label::Draw(Canvas& canvas) {
    if (text_.empty()) return;
    TextStyle drawn = style;
    drawn.color = color.Faded(WorldAlpha());
    drawn.size *= WorldScale().y;  // sizes are in design units, like every other length
    if (drawn.color.a == 0) return;
    canvas.DrawText(text_, WorldRect(), drawn);
}

}  // namespace thornvale

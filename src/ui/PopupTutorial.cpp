#include "ui/PopupTutorial.h"

#include <cmath>

#include "platform/DebugLog.h"
#include "ui/PopupLayout.h"

namespace thornvale {

namespace {

constexpr Vector2 kBoxSize{500, 180};

// The byte index of the character after the one starting at `i` (UTF-8).
std::size_t NextChar(const std::string& s, std::size_t i) {
    if (i >= s.size()) return s.size();
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

}  // namespace

PopupTutorial::PopupTutorial() : PopupBase(kClassName) {
    // A layer of its own, so the manager and the tutorial can put the message above the tap blockers.
    auto& box = Add<Panel>("Background");
    box.localPosition = {0, 480 - kBoxSize.y / 2 - 24};
    box.size = kBoxSize;
    auto& frame = box.Add<Sprite>("Frame");
    frame.spriteName = "ui/panel";
    frame.type = Sprite::Type::Sliced;
    frame.border = {18, 18, 18, 20};
    frame.size = kBoxSize;
    sprite = &box.Add<Sprite>("Sprite");
    sprite->localPosition = {-kBoxSize.x / 2 + 58, 0};
    sprite->size = {88, 88};  // the step's portrait (the guide)
    sprite->depth = 1;
    messageText = &layout::AddLabel(box, "MessageText", {40, -6}, {kBoxSize.x - 130, kBoxSize.y - 50}, 22,
                                    HAlign::Left);
    auto& next = box.Add<Sprite>("NextObj");
    next.spriteName = "ui/hand";
    next.size = {32, 32};
    next.localPosition = {kBoxSize.x / 2 - 34, kBoxSize.y / 2 - 30};
    next.depth = 3;
    nextObj = &next;
    // The whole box is the next button.
    btnNext = &box.Add<Button>("BtnNext");
    btnNext->size = kBoxSize;
    btnNext->color = Color::Hex(0xFFFFFF, 0);
    btnNext->silent = true;
    btnNext->depth = 4;
    btnNext->onClick.Add([this](Button&) { OnNextBtnClick(); });
}

void PopupTutorial::OnCreate(const PopupArgs& args) {
    const auto* msg = Arg<std::string>(args, 0);
    msg_ = msg ? *msg : std::string();
}

void PopupTutorial::ShowMessage(const std::string& msg, const std::string& image, bool tapToNext) {
    msg_ = msg;
    ready = false;
    tapToNext_ = tapToNext;
    messageText->SetText("");
    sprite->spriteName = image;
    sprite->SetActive(!image.empty());
    nextObj->SetActive(false);
    at_ = 0;
    shown_ = 0;
    if (!msg_.empty() && msg_[0] == '[') {  // a leading tag is passed with the first step too
        const std::size_t close = msg_.find(']');
        at_ = close == std::string::npos ? msg_.size() : close;
    }
    typing_ = !msg_.empty();
    wait_ = kTypeDelay;
    if (!typing_) InviteTap();
}

void PopupTutorial::Update(float dt) {
    PopupBase::Update(dt);
    if (!typing_) return;
    wait_ -= dt;
    while (typing_ && wait_ <= 0) {
        TypeStep();
        wait_ += kTypeDelay;
    }
}

void PopupTutorial::TypeStep() {
    at_ = NextChar(msg_, at_);
    // A tag is reached whole in one step; one that is never closed runs to the end.
    if (at_ < msg_.size() && msg_[at_] == '[') {
        const std::size_t close = msg_.find(']', at_);
        at_ = close == std::string::npos ? msg_.size() : close;
    }
    shown_ = NextChar(msg_, at_);
    messageText->SetText(WithoutTags(Typed()));
    if (shown_ >= msg_.size()) {
        typing_ = false;
        InviteTap();
    }
}

void PopupTutorial::InviteTap() {
    if (!tapToNext_) return;
    nextObj->SetActive(true);
    // Where to tap, for whoever plays from the log (the window test).
    const Vector2 at = btnNext->WorldPosition();
    DebugLog::Log("tutorial: message waits for a tap at " + std::to_string(std::lround(at.x)) + "," +
                  std::to_string(std::lround(at.y)));
}

void PopupTutorial::OnNextBtnClick() {
    if (!typing_) ready = true;
}

std::string PopupTutorial::WithoutTags(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '[') {
            const std::size_t close = text.find(']', i);
            if (close != std::string::npos) {
                i = close;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace thornvale

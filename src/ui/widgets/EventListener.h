#pragma once
// Pointer callbacks carried by any node: `EventListener::Get(node).onClick = ...`.
#include <functional>

#include "ui/widgets/Node.h"

namespace thornvale {

class EventListener {
  public:
    using Handler = std::function<void(Node&, const PointerEvent&)>;

    Handler onPress;
    Handler onRelease;
    Handler onClick;
    Handler onDrag;
    Handler onScroll;

    // The node's listener, made on first use; the node becomes interactive.
    static EventListener& Get(Node& node) { return node.Listener(); }
};

}  // namespace thornvale

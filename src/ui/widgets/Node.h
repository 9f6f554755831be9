#pragma once
// The retained UI tree. Every node has a name, so any node is found by its path from an ancestor
// ("Popups/PopupInfo/Background/BtnClose"): the tutorial points at buttons that way.
//
// A node has a local transform (position and scale; no rotation), an alpha that multiplies down
// the tree, and an active flag. Enable and disable hooks run whenever a node's activity in the
// hierarchy changes. The frame loop gives every active node a first-frame step, then a per-frame
// step, then (in the tween phase) advances its tweens; a node's scheduler runs only while it is
// active and is cleared when it is disabled.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/Vector2.h"
#include "ui/widgets/Scheduler.h"
#include "ui/widgets/Tween.h"

namespace thornvale {

class Canvas;
class EventListener;

// A pointer event as the toolkit routes it, in window pixels.
struct PointerEvent {
    Vector2 position;
    Vector2 delta;    // for drags: the move since the last event
    float wheel = 0;  // for scrolls: notches, positive away from the player
};

class Node {
  public:
    explicit Node(std::string name = "");
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    virtual ~Node();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // "Root/Popups/PopupInfo": the names from the root down.
    std::string Path() const;

    // --- The tree ---
    Node* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
    std::size_t ChildCount() const { return children_.size(); }
    Node& Child(std::size_t index) const { return *children_.at(index); }
    // Adds `child` last; it is enabled now if it and this node are active in the hierarchy.
    Node& AddChild(std::unique_ptr<Node> child);
    template <class T = Node, class... Args>
    T& Add(Args&&... args) {
        return static_cast<T&>(AddChild(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    // Takes `child` out of the tree (disabling it first) and hands it over; null if not a child.
    std::unique_ptr<Node> RemoveChild(Node& child);
    // Destroys every child now. Not from inside a child's own step or handler: use Destroy there.
    void DestroyChildren();
    // Deactivates this node now and destroys it at the end of the frame's update.
    void Destroy();
    bool IsDestroyed() const { return destroyPending_; }
    // Moves a child to a new place among its siblings (draw and layout order follow child order).
    void SetSiblingIndex(std::size_t index);
    std::size_t SiblingIndex() const;

    // The first child so named, or null.
    Node* FindChild(std::string_view name) const;
    // A path of child names below this node ("Background/BtnClose"), or null; inactive nodes count.
    Node* Find(std::string_view path) const;
    template <class T>
    T* Find(std::string_view path) const {
        return dynamic_cast<T*>(Find(path));
    }
    // This node and its descendants of type T, depth first in child order.
    template <class T>
    std::vector<T*> GetAllInChildren(bool includeInactive) {
        std::vector<T*> out;
        Collect<T>(*this, includeInactive, out);
        return out;
    }
    // The first of them, or null.
    template <class T>
    T* GetInChildren(bool includeInactive = true) {
        const std::vector<T*> all = GetAllInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    // The nearest ancestor (or this node) of type T, or null.
    template <class T>
    T* GetInParents() {
        for (Node* n = this; n; n = n->parent_)
            if (auto* typed = dynamic_cast<T*>(n)) return typed;
        return nullptr;
    }

    // --- Transform and alpha ---
    Vector2 localPosition;
    Vector2 localScale{1, 1};
    // Nearness to the viewer: more negative is nearer. Drawing order follows panel depths; this is
    // kept for the stacking of popups and for views that place themselves over the world.
    float z = 0;
    float alpha = 1;

    Vector2 WorldPosition() const { return LocalToWorld({}); }
    Vector2 WorldScale() const;
    Vector2 LocalToWorld(Vector2 local) const;
    Vector2 WorldToLocal(Vector2 world) const;
    // This node's alpha times every ancestor's.
    float WorldAlpha() const;

    // --- Activity ---
    void SetActive(bool active);
    bool ActiveSelf() const { return active_; }
    // Active itself and every ancestor active.
    bool ActiveInHierarchy() const;

    // Makes this parentless node the top of a shown tree: it and its active descendants are enabled
    // (their OnEnable runs). A tree being built off-screen stays disabled until it is added to one.
    void ShowAsRoot();

    // --- Frame steps ---
    Scheduler& Tasks() { return tasks_; }
    const std::vector<std::unique_ptr<Tween>>& Tweens() const { return tweens_; }
    // Adds a tween that this node owns and advances; `T` is built from (*this, args...).
    template <class T, class... Args>
    T& AddTween(Args&&... args) {
        auto tween = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T& ref = *tween;
        tweens_.push_back(std::move(tween));
        return ref;
    }
    // The first tween of type T that this node owns, or null.
    template <class T>
    T* GetTween() const {
        for (const auto& t : tweens_)
            if (auto* typed = dynamic_cast<T*>(t.get())) return typed;
        return nullptr;
    }
    template <class T, class... Args>
    T& GetOrAddTween(Args&&... args) {
        if (T* t = GetTween<T>()) return *t;
        return AddTween<T>(std::forward<Args>(args)...);
    }

    // Runs the frame's steps over this subtree: first-frame steps, per-frame steps and schedulers,
    // then sweeps nodes destroyed meanwhile.
    void UpdateTree(float dt);
    // Advances the tweens of every active node in this subtree.
    void UpdateTweens(float dt, float unscaledDt);

    // --- Drawing and pointer ---
    // Draws this node alone (not its children); the draw pass calls it in depth order.
    virtual void Draw(Canvas&) {}
    // Whether this node takes pointer events at all (it has a tap area).
    bool interactive = false;
    // The tap area in local units; by default the node's own rectangle (see Widget).
    virtual bool HitTest(Vector2 local) const;
    // Pointer events; a handler that takes the event answers true. Drags go to the nearest node
    // (this one or an ancestor) that takes them.
    virtual bool OnPointerDown(const PointerEvent&) { return false; }
    virtual bool OnPointerUp(const PointerEvent&) { return false; }
    virtual bool OnClick(const PointerEvent&) { return false; }
    virtual bool OnDrag(const PointerEvent&) { return false; }
    virtual bool OnScroll(const PointerEvent&) { return false; }
    virtual void OnDragEnd(const PointerEvent&) {}
    // Hover changes, for the hover look of buttons.
    virtual void OnHover(bool) {}
    // Callbacks that any node can carry; null until Listener() makes one (which makes it interactive).
    EventListener* GetListener() const { return listener_.get(); }
    EventListener& Listener();

  protected:
    // Run when the node becomes active in the hierarchy (also when added under an active parent)
    // and when it stops being so.
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // Run once, before the node's first per-frame step.
    virtual void Start() {}
    // Run every frame while the node is active in the hierarchy.
    virtual void Update(float) {}

  private:
    template <class T>
    static void Collect(Node& node, bool includeInactive, std::vector<T*>& out) {
        if (!includeInactive && !node.active_) return;
        if (auto* typed = dynamic_cast<T*>(&node)) out.push_back(typed);
        for (const auto& child : node.children_) Collect(*child, includeInactive, out);
    }
    // Runs the hooks of this subtree where its activity in the hierarchy changed.
    void SyncEnabled(bool parentEnabled);
    void StepTree(float dt);
    void Sweep();

    std::string name_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    bool active_ = true;
    bool enabled_ = false;  // the hooks' view of ActiveInHierarchy: OnEnable ran and OnDisable did not
    bool started_ = false;
    bool destroyPending_ = false;
    Scheduler tasks_;
    std::vector<std::unique_ptr<Tween>> tweens_;
    std::unique_ptr<EventListener> listener_;
};

}  // namespace thornvale

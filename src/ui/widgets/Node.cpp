/*
 * Keeps the node tree, in which parents own their children, and carries activity, transforms and
 * frame steps through it. Changes of activity or parentage all end in SyncEnabled, which compares
 * the cached `enabled_` with the wanted state and runs hooks only on a difference. UpdateTree
 * enables the root, steps the enabled nodes and then sweeps those marked by Destroy, so a node can
 * destroy itself during its own step. Hooks and steps may alter the tree while it is being walked,
 * hence the repeated checks and the loops by index.
 */
#include "ui/widgets/Node.h"

#include <algorithm>

#include "ui/widgets/EventListener.h"

namespace thornvale {
namespace {

constexpr Vector2 Scaled(Vector2 v, Vector2 s) {
    return {v.x * s.x, v.y * s.y};
}

}  // namespace

Node::Node(std::string name) : name_(std::move(name)) {}

// Defined here, where EventListener is a complete type, because unique_ptr needs that to delete
// it.
Node::~Node() = default;

std::string Node::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

Node& Node::AddChild(std::unique_ptr<Node> child) {
    Node& ref = *child;
    ref.parent_ = this;
    children_.push_back(std::move(child));
    // Comes after the child is linked and stored, so its OnEnable can already use its parent and
    // path. `child` must not be null.
    ref.SyncEnabled(enabled_);
    return ref;
}

std::unique_ptr<Node> Node::RemoveChild(Node& child) {
    auto owned = [&] {
        return std::find_if(children_.begin(), children_.end(),
                            [&](const auto& c) { return c.get() == &child; });
    };
    if (owned() == children_.end()) return nullptr;
    child.SyncEnabled(false);
    const auto it = owned();  // the disable hooks may have moved things about
    if (it == children_.end()) return nullptr;
    std::unique_ptr<Node> out = std::move(*it);
    children_.erase(it);
    out->parent_ = nullptr;
    return out;
}

void Node::DestroyChildren() {
    for (const auto& child : children_) child->SyncEnabled(false);
    // Taken out of the tree first, so destructors that look at this node find no half-destroyed
    // children.
    std::vector<std::unique_ptr<Node>> doomed = std::move(children_);
    children_.clear();
}

void Node::Destroy() {
    SetActive(false);
    destroyPending_ = true;
}

void Node::SetSiblingIndex(std::size_t index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    const auto it =
        std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    // The index counts places after the removal: moving A to 1 in A, B, C gives B, A, C. Too large
    // an index puts the node last.
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())),
                    std::move(self));
}

std::size_t Node::SiblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    return static_cast<std::size_t>(
        std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; }) -
        siblings.begin());
}

Node* Node::FindChild(std::string_view name) const {
    for (const auto& child : children_)
        if (child->name_ == name) return child.get();
    return nullptr;
}

// Empty names are skipped, so "A//B" equals "A/B" and an empty path answers this node.
Node* Node::Find(std::string_view path) const {
    const Node* node = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        if (!name.empty()) {
            node = node->FindChild(name);
            if (!node) return nullptr;
        }
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Node*>(node);
}

Vector2 Node::WorldScale() const {
    Vector2 scale = localScale;
    for (const Node* n = parent_; n; n = n->parent_) scale = Scaled(scale, n->localScale);
    return scale;
}

Vector2 Node::LocalToWorld(Vector2 local) const {
    Vector2 p = local;
    // Works from this node up to the root. Local x 5 in a node at 10 with scale 2 is 20 in its
    // parent; if that parent sits at 100 with scale 3, the result is 160.
    for (const Node* n = this; n; n = n->parent_) p = n->localPosition + Scaled(p, n->localScale);
    return p;
}

Vector2 Node::WorldToLocal(Vector2 world) const {
    const Vector2 origin = LocalToWorld({});
    const Vector2 scale = WorldScale();
    // An axis scaled to zero has no inverse and answers 0 instead of dividing by zero.
    return {scale.x != 0 ? (world.x - origin.x) / scale.x : 0,
            scale.y != 0 ? (world.y - origin.y) / scale.y : 0};
}

float Node::WorldAlpha() const {
    float a = alpha;
    for (const Node* n = parent_; n; n = n->parent_) a *= n->alpha;
    return a;
}

void Node::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    // A node without a parent is treated as if under an enabled one, so activating it enables its
    // subtree at once.
    SyncEnabled(parent_ ? parent_->enabled_ : true);
}

bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->active_) return false;
    return true;
}

void Node::SyncEnabled(bool parentEnabled) {
    const bool now = parentEnabled && active_;
    if (now == enabled_) return;
    // Set before the hooks run, so a hook that calls SetActive compares against the new state and
    // does not run the same hook twice.
    enabled_ = now;
    if (now) {
        OnEnable();
    } else {
        tasks_.Clear();
        OnDisable();
    }
    // A hook may have changed this node's activity again; then that change already synced the subtree.
    if (enabled_ != now) return;
    // By index, since a child's hook may add siblings and reallocate the vector, which would
    // invalidate iterators.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->SyncEnabled(enabled_);
}

bool Node::HitTest(Vector2) const {
    return false;
}

void Node::ShowAsRoot() {
    if (!parent_) SyncEnabled(true);
}

void Node::UpdateTree(float dt) {
    ShowAsRoot();
    StepTree(dt);
    Sweep();
}

void Node::StepTree(float dt) {
    if (!enabled_) return;
    if (!started_) {
        started_ = true;
        Start();
        // Start, like Update below, may deactivate this node; the rest of its step is then
        // skipped.
        if (!enabled_) return;
    }
    Update(dt);
    if (!enabled_) return;
    tasks_.Update(dt);
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->StepTree(dt);
}

void Node::UpdateTweens(float dt, float unscaledDt) {
    ShowAsRoot();
    if (!enabled_) return;
    // A tween may disable its owner, which stops the remaining ones; the children are then
    // disabled too and return at once.
    for (std::size_t i = 0; i < tweens_.size() && enabled_; ++i) tweens_[i]->Update(dt, unscaledDt);
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateTweens(dt, unscaledDt);
}

void Node::Sweep() {
    // Marked nodes are moved here and die at the end of the function, after the emptied slots are
    // erased and the surviving children swept. Their own subtrees go with them.
    std::vector<std::unique_ptr<Node>> doomed;
    for (auto& child : children_)
        if (child->destroyPending_) doomed.push_back(std::move(child));
    std::erase_if(children_, [](const auto& c) { return !c; });
    for (const auto& child : children_) child->Sweep();
}

}  // namespace thornvale

namespace thornvale {

EventListener& Node::Listener() {
    if (!listener_) listener_ = std::make_unique<EventListener>();
    interactive = true;
    return *listener_;
}

}  // namespace thornvale

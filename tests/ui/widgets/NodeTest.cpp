/*
 * Builds small node trees by hand and checks lookup by path, composed transforms, lifecycle hooks,
 * per-node tasks, deferred destruction and moving a node between parents. The hook tests add Probe
 * nodes that append to one log vector owned by the test, then compare or clear the log after each
 * step. Their root calls ShowAsRoot before it gets children, so adding or detaching a probe shows
 * up in the log straight away. UpdateTree is the one driver of time: it runs the Start and Update
 * hooks as well as due tasks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/widgets/Node.h"

namespace thornvale {
namespace {

// Records its hooks and steps in a shared log.
class Probe : public Node {
  public:
    // The log is held by reference, so the vector must outlive the probe. The tests declare it
    // before the root for that reason.
    Probe(std::string name, std::vector<std::string>& log) : Node(std::move(name)), log_(log) {}

  protected:
    void OnEnable() override { log_.push_back("enable " + Name()); }
    void OnDisable() override { log_.push_back("disable " + Name()); }
    void Start() override { log_.push_back("start " + Name()); }
    void Update(float) override { log_.push_back("update " + Name()); }

  private:
    std::vector<std::string>& log_;
};

TEST(Node, FindsByPathAndKnowsItsPath) {
    Node root("Root");
    Node& popups = root.Add("Popups");
    Node& info = popups.Add("PopupInfo");
    Node& close = info.Add("Background").Add("BtnClose");
    info.SetActive(false);
    EXPECT_EQ(root.Find("Popups/PopupInfo/Background/BtnClose"), &close);  // inactive nodes are found too
    // Empty segments from a doubled or trailing slash are skipped.
    EXPECT_EQ(root.Find("Popups//PopupInfo/"), &info);
    EXPECT_EQ(root.Find(""), &root);
    EXPECT_EQ(root.Find("Popups/Nope"), nullptr);
    EXPECT_EQ(root.Find("PopupInfo"), nullptr);  // only from a direct child down
    EXPECT_EQ(close.Path(), "Root/Popups/PopupInfo/Background/BtnClose");
    EXPECT_EQ(popups.Find<Node>("PopupInfo"), &info);
}

TEST(Node, TransformAndAlphaComposeDownTheTree) {
    Node root("Root");
    Node& a = root.Add("A");
    a.localPosition = {100, 50};
    a.localScale = {2, 2};
    a.alpha = 0.5f;
    Node& b = a.Add("B");
    b.localPosition = {10, -5};
    b.alpha = 0.5f;
    // The parent's scale applies to the child's offset: 100 + 2 * 10 = 120 and 50 + 2 * -5 = 40.
    EXPECT_EQ(b.WorldPosition(), (Vector2{120, 40}));
    EXPECT_EQ(b.LocalToWorld({1, 1}), (Vector2{122, 42}));
    EXPECT_EQ(b.WorldToLocal({122, 42}), (Vector2{1, 1}));
    EXPECT_FLOAT_EQ(b.WorldAlpha(), 0.25f);
}

TEST(Node, HooksFollowActivityInTheHierarchy) {
    std::vector<std::string> log;
    Node root("Root");
    root.ShowAsRoot();
    auto& parent = root.Add<Probe>("P", log);
    auto& child = parent.Add<Probe>("C", log);
    EXPECT_EQ(log, (std::vector<std::string>{"enable P", "enable C"}));
    log.clear();

    child.SetActive(false);
    parent.SetActive(false);  // the child is already off: only the parent's hook runs
    child.SetActive(true);    // still under an inactive parent: nothing
    EXPECT_EQ(log, (std::vector<std::string>{"disable C", "disable P"}));
    EXPECT_FALSE(child.ActiveInHierarchy());
    log.clear();

    parent.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"enable P", "enable C"}));
    log.clear();

    root.UpdateTree(0.1f);
    root.UpdateTree(0.1f);
    // Start runs once, right before the node's first Update, and a parent is updated before its
    // child.
    EXPECT_EQ(log, (std::vector<std::string>{"start P", "update P", "start C", "update C", "update P",
                                             "update C"}));
}

TEST(Node, SchedulerRunsOnlyWhileActiveAndStopsOnDisable) {
    Node root("Root");
    Node& n = root.Add("N");
    int runs = 0;
    n.Tasks().Every(0.5f, [&] { ++runs; });
    root.UpdateTree(0.5f);
    EXPECT_EQ(runs, 1);
    n.SetActive(false);
    root.UpdateTree(0.5f);
    n.SetActive(true);
    // Five seconds would cover ten intervals, so a task that had survived the deactivation would
    // show in the count.
    root.UpdateTree(5.0f);
    EXPECT_EQ(runs, 1);  // the task ended with the deactivation, like a routine of a hidden object
}

TEST(Node, DestroyIsDeferredToTheEndOfTheUpdate) {
    std::vector<std::string> log;
    Node root("Root");
    root.ShowAsRoot();
    auto& a = root.Add<Probe>("A", log);
    root.Add<Probe>("B", log);
    // The task destroys the node whose scheduler is running it, in the middle of the tree walk.
    // The child is therefore dropped from the root's list by the time UpdateTree returns, not
    // inside the call.
    a.Tasks().After(0, [&] { a.Destroy(); });
    root.UpdateTree(0.1f);
    EXPECT_EQ(root.ChildCount(), 1u);
    EXPECT_EQ(root.Child(0).Name(), "B");
    EXPECT_NE(std::find(log.begin(), log.end(), "disable A"), log.end());
}

TEST(Node, RemoveReorderAndFindByType) {
    std::vector<std::string> log;
    Node root("Root");
    root.ShowAsRoot();
    root.Add("X");
    auto& probe = root.Add<Probe>("P", log);
    root.Add("Y");
    probe.SetSiblingIndex(0);
    EXPECT_EQ(root.Child(0).Name(), "P");
    EXPECT_EQ(root.GetInChildren<Probe>(), &probe);
    // Ownership passes to the caller and the object stays alive, so the reference `probe` remains
    // valid until it is handed on to Y.
    std::unique_ptr<Node> taken = root.RemoveChild(probe);
    EXPECT_EQ(taken.get(), &probe);
    EXPECT_EQ(log.back(), "disable P");
    EXPECT_EQ(root.ChildCount(), 2u);
    root.Find("Y")->AddChild(std::move(taken));
    EXPECT_EQ(log.back(), "enable P");
    EXPECT_EQ(probe.Path(), "Root/Y/P");
}

}  // namespace
}  // namespace thornvale

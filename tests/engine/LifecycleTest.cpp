/*
 * Drives a World through activation, stepping, lookup and reparenting, and checks what its objects
 * and components report. The recorders append to a journal owned by the fixture, and the tests
 * compare that whole vector, so a missing, extra or reordered callback fails just as a wrong one
 * does. Tests with several phases clear the journal between them, so that each expectation covers
 * just the calls made since the last clear.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/World.h"

namespace tk {
namespace {

// Records every callback it hears, tagged with its own name, in one shared journal.
class Recorder : public Component {
  public:
    Recorder(std::vector<std::string>& journal, std::string id) : journal_(journal), id_(std::move(id)) {}
    void Awake() override { journal_.push_back(id_ + ".Awake"); }
    void OnEnable() override { journal_.push_back(id_ + ".OnEnable"); }
    void OnDisable() override { journal_.push_back(id_ + ".OnDisable"); }
    void Start() override { journal_.push_back(id_ + ".Start"); }
    void Update() override { journal_.push_back(id_ + ".Update"); }
    void LateUpdate() override { journal_.push_back(id_ + ".LateUpdate"); }

  private:
    std::vector<std::string>& journal_;
    std::string id_;
};

class LifecycleTest : public ::testing::Test {
  protected:
    World world;
    std::vector<std::string> journal;
};

TEST_F(LifecycleTest, AwakeAndEnableWaitUntilTheObjectIsActiveThenParentsComeFirst) {
    GameObject* root = world.CreateObject("root");
    // Turned off before any component is added, so the descendants are inactive through their
    // parent although their own flags stay on. That holds every Awake back until the activation
    // below.
    root->SetActive(false);
    GameObject* child = world.CreateObject("child", root);
    GameObject* grandchild = world.CreateObject("grandchild", child);
    root->AddComponent<Recorder>(journal, "root");
    child->AddComponent<Recorder>(journal, "child");
    grandchild->AddComponent<Recorder>(journal, "grand");
    EXPECT_TRUE(journal.empty());

    root->SetActive(true);
    // Each object finishes its own Awake and OnEnable before the walk goes down to its child; it
    // is not all the Awakes first and then all the enables.
    EXPECT_EQ(journal, (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake",
                                                 "child.OnEnable", "grand.Awake", "grand.OnEnable"}));
    journal.clear();
    root->SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"root.OnDisable", "child.OnDisable", "grand.OnDisable"}));
    journal.clear();
    root->SetActive(true);  // Awake runs only once
    EXPECT_EQ(journal, (std::vector<std::string>{"root.OnEnable", "child.OnEnable", "grand.OnEnable"}));
}

TEST_F(LifecycleTest, AnInactiveChildStaysAsleepWhenItsParentIsActivated) {
    GameObject* root = world.CreateObject("root");
    GameObject* child = world.CreateObject("child", root);
    child->SetActive(false);
    child->AddComponent<Recorder>(journal, "child");
    // Toggling the root passes over a child whose own flag is off, so the child hears neither an
    // OnDisable nor its first Awake.
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    child->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
}

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstUpdateAndTheFrameKeepsItsOrder) {
    GameObject* o = world.CreateObject("o");
    o->AddComponent<Recorder>(journal, "a");
    // Drops whatever adding the component to an active object recorded, leaving just the entries
    // of the two steps.
    journal.clear();
    world.Step(0.1f);
    world.Step(0.1f);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DisablingAComponentStopsItsUpdatesButNotItsObject) {
    GameObject* o = world.CreateObject("o");
    auto* r = o->AddComponent<Recorder>(journal, "a");
    // Gets Start out of the way, so the journal after the clear can show just the effect of
    // disabling.
    world.Step(0.1f);
    journal.clear();
    r->SetEnabled(false);
    world.Step(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnDisable"}));
    EXPECT_TRUE(o->activeInHierarchy());
}

// A component that turns off another object while it is being enabled: the second object must
// hear OnDisable once and never a stray OnEnable.
class Switcher : public Component {
  public:
    // May stay null, in which case enabling does nothing. The test sets it after AddComponent,
    // which is early enough because the inactive root holds OnEnable back.
    GameObject* target = nullptr;
    void OnEnable() override {
        if (target) target->SetActive(false);
    }
};

TEST_F(LifecycleTest, CallbacksThatDeactivateLaterSiblingsAreRespected) {
    GameObject* root = world.CreateObject("root");
    root->SetActive(false);
    GameObject* first = world.CreateObject("first", root);
    GameObject* second = world.CreateObject("second", root);
    second->AddComponent<Recorder>(journal, "second");
    first->AddComponent<Switcher>()->target = second;
    // The activation reaches first before second, as they were created in that order. By the time
    // it would come to second, that object's own flag is off, so its recorder hears nothing at
    // all.
    root->SetActive(true);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(second->activeInHierarchy());
}

TEST_F(LifecycleTest, LookUpsByNamePathTagAndType) {
    GameObject* root = world.CreateObject("Map");
    GameObject* lane = world.CreateObject("Lane", root);
    GameObject* toll = world.CreateObject("Toll", lane);
    toll->tag = "Gate";
    auto* rec = toll->AddComponent<Recorder>(journal, "t");
    // FindChild follows a slash-separated path that starts below the object it is called on, while
    // FindDescendant finds a bare name two levels down.
    EXPECT_EQ(root->FindChild("Lane/Toll"), toll);
    EXPECT_EQ(root->FindChild("Lane/Nope"), nullptr);
    EXPECT_EQ(root->FindDescendant("Toll"), toll);
    EXPECT_EQ(world.Find("Toll"), toll);
    EXPECT_EQ(world.FindWithTag("Gate"), toll);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), rec);
    // Toll keeps its own flag but is now inactive through its parent. Find and the default
    // component search skip it; passing true includes inactive objects.
    lane->SetActive(false);
    EXPECT_EQ(world.Find("Toll"), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), rec);
}

TEST_F(LifecycleTest, ReparentingKeepsTheWorldPose) {
    GameObject* a = world.CreateObject("a");
    a->transform.SetLocalPosition({10, 0, 0});
    a->transform.SetLocalEulerAngles({0, 90, 0});
    GameObject* b = world.CreateObject("b");
    b->transform.SetLocalPosition({1, 2, 3});
    // The parent is moved and turned, so b needs a new local pose to stay at (1, 2, 3) in the
    // world. The tolerances below allow for rounding on the way through the rotation.
    b->SetParent(a);
    const glm::vec3 p = b->transform.position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    EXPECT_NEAR(p.z, 3, 1e-5);
    // Translating along its own forward axis moves it along the parent's rotated axis (+x).
    b->transform.SetLocalRotation(glm::quat(1, 0, 0, 0));
    // The identity local rotation leaves b facing along the parent's z axis, which the 90 degree
    // turn about y points to +x, so one unit forward takes x from 1 to 2.
    b->transform.Translate({0, 0, 1});
    EXPECT_NEAR(b->transform.position().x, 2, 1e-5);
}

TEST_F(LifecycleTest, MovingBehindTheSiblingsKeepsTheirOrderAndThePose) {
    GameObject* root = world.CreateObject("root");
    root->transform.SetLocalPosition({5, 0, 0});
    std::vector<GameObject*> kids;
    for (const char* name : {"a", "b", "c", "d"}) kids.push_back(world.CreateObject(name, root));
    kids[1]->transform.SetLocalPosition({1, 2, 3});
    // Reads the children anew on each call, and the one-letter names join into a string that
    // spells the current order.
    auto order = [&] {
        std::string names;
        for (const GameObject* child : root->children()) names += child->name;
        return names;
    };
    kids[1]->SetAsLastSibling();
    EXPECT_EQ(order(), "acdb");
    kids[1]->SetAsLastSibling();
    EXPECT_EQ(order(), "acdb") << "the last stays last";
    kids[0]->SetAsLastSibling();
    EXPECT_EQ(order(), "cdba");
    EXPECT_EQ(kids[1]->parent(), root);
    // The root's x of 5 plus the local x of 1 gives 6: changing the place among the siblings
    // leaves the local pose and the parent alone.
    EXPECT_EQ(kids[1]->transform.position(), glm::vec3(6, 2, 3));
    root->SetAsLastSibling();  // a root has no siblings to pass: nothing happens
    EXPECT_EQ(root->parent(), nullptr);
}

}  // namespace
}  // namespace tk

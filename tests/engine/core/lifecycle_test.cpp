/*
 * Pins down when objects and components get their hooks, and how the hierarchy answers queries and
 * keeps its order. Recorder writes its hooks into the shared Journal(), and Take() returns those
 * lines and empties it, so each check sees what happened since the last Take(). Tests call Take()
 * without using the result to drop the lines from their own setup. Later tests cover sibling
 * order, reparenting, angle conversion and component lookup.
 */
#include "tests/support/engine_test.h"

using namespace engine::core;
using testing_support::EngineTest;
using testing_support::Journal;

namespace {

// Writes every hook it receives into the journal as "Hook:name".
class Recorder : public Behaviour {
  public:
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

  private:
    // Adds the object's name, so lines from several recorders in one journal can be told apart.
    void Log(const char* hook) { Journal().push_back(std::string(hook) + ":" + name()); }
};

// Copies before clearing, because Journal() hands out the shared list itself.
std::vector<std::string> Take() {
    auto out = Journal();
    Journal().clear();
    return out;
}

using Lines = std::vector<std::string>;
class Lifecycle : public EngineTest {};

TEST_F(Lifecycle, AddingToActiveObjectAwakesAndEnablesAtOnceThenStartsBeforeFirstUpdate) {
    Time::fixedDeltaTime = 1.0f;  // no fixed step in a 1/60 s frame
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Recorder>();
    EXPECT_EQ(Take(), (Lines{"Awake:a", "OnEnable:a"}));
    // Start waits for the first frame, unlike Awake and OnEnable, which ran inside AddComponent().
    RunFrames(1);
    EXPECT_EQ(Take(), (Lines{"Start:a", "Update:a", "LateUpdate:a"}));
}

TEST_F(Lifecycle, ConstructionScopeHoldsHooksUntilTheTreeIsBuilt) {
    GameObject* root = Instantiate([](Transform* parent) {
        GameObject* r = GameObject::Create("root", parent);
        r->AddComponent<Recorder>();
        GameObject* c = GameObject::Create("child", &r->transform());
        c->AddComponent<Recorder>();
        // Marks the end of the build function. Any hook that ran during construction would be
        // listed before this line.
        Journal().push_back("built");
        return r;
    });
    ASSERT_NE(root, nullptr);
    // After the build, each object gets Awake and OnEnable together, the parent before the child.
    EXPECT_EQ(Take(),
              (Lines{"built", "Awake:root", "OnEnable:root", "Awake:child", "OnEnable:child"}));
}

TEST_F(Lifecycle, InactiveObjectAwakesOnlyWhenFirstActivated) {
    GameObject* a = Instantiate([](Transform* p) {
        GameObject* o = GameObject::Create("a", p);
        o->AddComponent<Recorder>();
        // Switched off while hooks are still held back, so it has never been active once the build
        // ends and not even Awake may run.
        o->SetActive(false);
        return o;
    });
    EXPECT_TRUE(Take().empty());
    RunFrames(2);
    EXPECT_TRUE(Take().empty());
    a->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"Awake:a", "OnEnable:a"}));
}

TEST_F(Lifecycle, DeactivatingParentDisablesSubtreeDepthFirstAndReactivationEnablesWithoutAwake) {
    GameObject* p = GameObject::Create("p");
    p->AddComponent<Recorder>();
    GameObject* c = GameObject::Create("c", &p->transform());
    c->AddComponent<Recorder>();
    GameObject* g = GameObject::Create("g", &c->transform());
    g->AddComponent<Recorder>();
    Take();
    p->SetActive(false);
    // Parents come before their children in both directions, when disabling as well as when
    // enabling.
    EXPECT_EQ(Take(), (Lines{"OnDisable:p", "OnDisable:c", "OnDisable:g"}));
    EXPECT_FALSE(g->activeInHierarchy());
    // The object's own switch is still on; it is inactive because of an ancestor. That is why
    // switching p back on is enough to bring g back.
    EXPECT_TRUE(g->activeSelf());
    p->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"OnEnable:p", "OnEnable:c", "OnEnable:g"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfThePassAndRunsDisableThenDestroy) {
    struct Killer : Behaviour {
        GameObject* victim = nullptr;
        void Update() override {
            GameObject::Destroy(victim);
            Journal().push_back(victim ? "after-destroy-still-there" : "gone");
        }
    };
    GameObject* v = GameObject::Create("v");
    v->AddComponent<Recorder>();
    // Ref notices when its object is destroyed and then tests false, which the raw pointer v can't
    // do.
    Ref<GameObject> ref(v);
    GameObject* k = GameObject::Create("k");
    k->AddComponent<Killer>()->victim = v;
    Time::fixedDeltaTime = 1.0f;
    Take();
    Engine::Frame(1.0 / 60);
    auto lines = Take();
    // The victim was created first, so its Update ran before the killer's.
    EXPECT_EQ(lines, (Lines{"Start:v", "Update:v", "after-destroy-still-there", "OnDisable:v",
                            "OnDestroy:v"}));
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DisabledBehaviourGetsNoUpdatesButKeepsItsTimedCalls) {
    GameObject* a = GameObject::Create("a");
    auto* r = a->AddComponent<Recorder>();
    int fired = 0;
    r->Invoke("ping", 0.05, [&] { ++fired; });
    // Disabled before its first frame, so even Start must not appear in the journal.
    r->SetEnabled(false);
    Take();
    Time::fixedDeltaTime = 1.0f;
    // Ten frames last well beyond the 0.05 s delay, so a call that repeated by mistake would have
    // time to show.
    RunFrames(10);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(fired, 1);
}

TEST_F(Lifecycle, HierarchyQueriesRunDepthFirstParentFirst) {
    GameObject* root = GameObject::Create("root");
    root->AddComponent<Recorder>();
    GameObject* a = GameObject::Create("a", &root->transform());
    a->AddComponent<Recorder>();
    GameObject* a1 = GameObject::Create("a1", &a->transform());
    a1->AddComponent<Recorder>();
    GameObject* b = GameObject::Create("b", &root->transform());
    b->AddComponent<Recorder>();
    b->SetActive(false);
    auto names = [](const std::vector<Recorder*>& v) {
        Lines out;
        for (auto* r : v) out.push_back(r->name());
        return out;
    };
    // a1 is listed before b would be: a branch is followed to its end before the next sibling. The
    // flag decides whether inactive objects such as b are included.
    EXPECT_EQ(names(root->GetComponentsInChildren<Recorder>(false)), (Lines{"root", "a", "a1"}));
    EXPECT_EQ(names(root->GetComponentsInChildren<Recorder>(true)),
              (Lines{"root", "a", "a1", "b"}));
    // The search goes below the direct children, as a1 is a grandchild of root.
    EXPECT_EQ(root->FindChild("a1"), a1);
    EXPECT_EQ(GameObject::Find("b"), nullptr);  // inactive objects are not found
}

TEST_F(Lifecycle, SiblingIndexMovesOneChildAndKeepsTheOthersInOrder) {
    GameObject* root = GameObject::Create("root");
    for (const char* name : {"a", "b", "c", "d"}) GameObject::Create(name, &root->transform());
    auto order = [root] {
        std::string out;
        for (int i = 0; i < root->transform().childCount(); ++i)
            out += root->transform().GetChild(i)->gameObject().name();
        return out;
    };
    struct Case {
        const char* child;
        int index;
        const char* order;
    };
    // Each case starts from the order the last one left, beginning with abcd. Moving d to 1 gives
    // adbc. Indexes out of range are clamped: -5 puts b first, 99 puts c last. The final case
    // moves d to where it already is and changes nothing.
    const Case cases[] = {
        {"d", 1, "adbc"}, {"a", 3, "dbca"}, {"b", -5, "bdca"}, {"c", 99, "bdac"}, {"d", 1, "bdac"},
    };
    for (const Case& c : cases) {
        root->transform().Find(c.child)->SetSiblingIndex(c.index);
        EXPECT_EQ(order(), c.order) << c.child << " to " << c.index;
    }
    GameObject* top = GameObject::Create("top");
    top->transform().SetSiblingIndex(0);  // a scene's root objects too
    EXPECT_EQ(SceneManager::GetActiveScene().GetRootGameObjects().front(), top);
}

TEST_F(Lifecycle, ReparentingKeepsWorldPoseByDefault) {
    GameObject* p = GameObject::Create("p");
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetEulerAngles({0, 90, 0});
    GameObject* c = GameObject::Create("c");
    c->transform().SetPosition({1, 2, 3});
    // The new parent is both moved and turned, so the local pose must be worked out again for the
    // child to stay at 1, 2, 3 in the world.
    c->transform().SetParent(&p->transform());
    const glm::vec3 w = c->transform().position();
    EXPECT_NEAR(w.x, 1, 1e-4);
    EXPECT_NEAR(w.y, 2, 1e-4);
    EXPECT_NEAR(w.z, 3, 1e-4);
    // Forward of a yaw of 90 degrees is +X in a left-handed, Y-up world.
    const glm::vec3 f = p->transform().forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    EXPECT_NEAR(f.z, 0, 1e-5);
}

TEST(EulerAngles, RoundTripThroughQuaternions) {
    const glm::vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {45, 0, 350}, {80, 190, 5}};
    // Different angles can describe the same rotation, so the angles that come back may differ
    // from e. The rotations are compared instead, and abs() is there because q and -q turn things
    // the same way.
    for (const glm::vec3& e : cases) {
        const glm::vec3 back = QuatToEuler(EulerToQuat(e));
        const glm::quat a = EulerToQuat(e), b = EulerToQuat(back);
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5) << e.x << "," << e.y << "," << e.z;
    }
}

}  // namespace

namespace {

class Marker : public Component {};
class OtherMarker : public Component {};

// GetComponent remembers its answers: one asked before a component came or after it went must
// not keep answering with what was true then.
TEST_F(Lifecycle, GetComponentFollowsComponentsAddedAndRemoved) {
    GameObject* a = GameObject::Create("a");
    // Asking before the component exists matters: it gives the lookup an empty answer to remember,
    // which AddComponent() must then make invalid.
    EXPECT_EQ(a->GetComponent<Marker>(), nullptr);
    auto* first = a->AddComponent<Marker>();
    EXPECT_EQ(a->GetComponent<Marker>(), first);
    EXPECT_EQ(a->GetComponent<OtherMarker>(), nullptr);
    EXPECT_EQ(a->GetComponent<Component>(), first);  // a base type finds the derived one
    auto* other = a->AddComponent<OtherMarker>();
    EXPECT_EQ(a->GetComponent<OtherMarker>(), other);
    GameObject::Destroy(first);
    RunFrames(1);  // removed at the end of the pass
    EXPECT_EQ(a->GetComponent<Marker>(), nullptr);
    // The same question was answered with first earlier on. With that component gone, the base
    // type must find the one that is left.
    EXPECT_EQ(a->GetComponent<Component>(), other);
}

}  // namespace

/*
 * Steps a small physics world and checks which enter and exit callbacks its objects receive, for
 * solid contacts and for triggers. A typical test builds boxes with the fixture's helpers,
 * attaches a recorder to the object it watches, runs fixed steps and compares the recorded
 * strings, so order and duplicates matter as well as presence. Some tests also alter the world
 * between steps or from inside a callback, to see how existing pairs end.
 */
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

class Contacts : public PhysicsTest {};

TEST_F(Contacts, LeavingOneOfTwoGroundContactsEndsOnlyThatOne) {
    Time::fixedDeltaTime = 0.02f;
    BoxCollider* left = StaticBox("left", {-2, -0.5f, 0}, {2, 1, 2});
    StaticBox("right", {2, -0.5f, 0}, {2, 1, 2});
    // Both supports have their top at y 0. The bar is 0.5 thick and centred at 0.25, so its
    // underside starts right there, and its length of 6 reaches over both of them.
    Rigidbody* bar = BodyBox("bar", {0, 0.25f, 0}, {6, 0.5f, 1});
    auto* rec = bar->gameObject().AddComponent<Recorder>();
    Steps(20);
    EXPECT_EQ(rec->collisions, (std::vector<std::string>{"enter:left", "enter:right"}));
    left->transform().SetPosition({-2, -5, 0});  // the left support drops away
    Steps(3);
    EXPECT_EQ(rec->collisions,
              (std::vector<std::string>{"enter:left", "enter:right", "exit:left"}));
}

TEST_F(Contacts, RestingContactReportsOneEnterAndNoFlicker) {
    StaticBox("floor", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody* rb = BodyBox("b", {0, 1, 0});
    auto* rec = rb->gameObject().AddComponent<Recorder>();
    // A long run on purpose: a contact that was lost and found again while the box rests would add
    // further entries to the list.
    Steps(300);
    EXPECT_EQ(rec->collisions, (std::vector<std::string>{"enter:floor"}));
    ASSERT_EQ(rec->enters.size(), 1u);
    const Collision& c = rec->enters[0];
    EXPECT_EQ(c.gameObject->tag(), "Untagged");
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.contacts[0].normal.y, 1, 1e-3f);  // towards the receiver
    EXPECT_GT(c.relativeVelocity.y, 0.5f);          // the floor "comes up" at the falling box
}

TEST_F(Contacts, BodyPassingThroughATriggerEntersAndExitsOnce) {
    Time::fixedDeltaTime = 0.02f;
    BoxCollider* zone = StaticBox("zone", {0, 0, 5}, {2, 2, 1}, true);
    auto* zoneRec = zone->gameObject().AddComponent<Recorder>();
    Rigidbody* rb = BodyBox("runner", {0, 0, 0}, glm::vec3(0.5f));
    rb->SetUseGravity(false);
    // At speed 5, 150 steps of 0.02 cover 15 units. The zone spans z 4.5 to 5.5 and the runner is
    // 0.25 deep on each side, so they overlap from about z 4.25 to 5.75 and are well apart by the
    // end.
    rb->SetVelocity({0, 0, 5});
    auto* rec = rb->gameObject().AddComponent<Recorder>();
    Steps(150);
    EXPECT_EQ(rec->triggers, (std::vector<std::string>{"enter:zone", "exit:zone"}));
    EXPECT_EQ(zoneRec->triggers, (std::vector<std::string>{"enter:runner", "exit:runner"}));
    EXPECT_TRUE(rec->collisions.empty());
    EXPECT_NEAR(rb->velocity().z, 5, 1e-4f);  // no contact response
}

TEST_F(Contacts, TriggerNeverReportsAStaticColliderAlone) {
    BoxCollider* zone = StaticBox("zone", {0, 0, 0}, {4, 4, 4}, true);
    auto* rec = zone->gameObject().AddComponent<Recorder>();
    // The rock and the second trigger both overlap the zone, but no rigid body takes part in
    // either pair, so no callback may arrive.
    StaticBox("rock", {0, 0, 0}, {1, 1, 1});
    StaticBox("other zone", {1, 0, 0}, {1, 1, 1}, true);
    Steps(10);
    EXPECT_TRUE(rec->triggers.empty());
}

TEST_F(Contacts, IgnoredLayerPairPassesThroughAndRestoredPairCollidesAgain) {
    Time::fixedDeltaTime = 0.02f;
    BoxCollider* floor = StaticBox("floor", {0, -0.5f, 0}, {20, 1, 20});
    floor->gameObject().SetLayer(22);
    Rigidbody* rb = BodyBox("b", {0, 0.5f, 0});
    rb->gameObject().SetLayer(12);
    Steps(20);  // resting: the pair is already in the broadphase
    ASSERT_NEAR(rb->position().y, 0.5f, 0.05f);

    // The change has to reach a pair that is already touching, not just pairs formed later. The
    // query below swaps the two layers to show that their order does not matter.
    Physics::IgnoreLayerCollision(12, 22, true);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(22, 12));
    Steps(50);
    EXPECT_LT(rb->position().y, -2.0f);

    Physics::IgnoreLayerCollision(12, 22, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(12, 22));
    rb->SetPosition({0, 2, 0});
    // The body has been falling for a second, so its speed must be cleared along with its
    // position, or it would hit the floor with the speed gathered below it.
    rb->SetVelocity({0, 0, 0});
    Steps(100);
    EXPECT_NEAR(rb->position().y, 0.5f, 0.05f);
}

TEST_F(Contacts, DisablingOrDeactivatingAColliderEndsItsPairsAtOnce) {
    struct Case {
        const char* how;
        void (*end)(BoxCollider&);
    };
    const Case cases[] = {
        {"disable", [](BoxCollider& c) { c.SetEnabled(false); }},
        {"deactivate", [](BoxCollider& c) { c.gameObject().SetActive(false); }},
        {"destroy", [](BoxCollider& c) { GameObject::Destroy(&c.gameObject()); }},
    };
    for (const Case& c : cases) {
        // Each case needs a world of its own; without the reset, the boxes of the previous case
        // would still occupy the same space.
        Engine::Reset();
        BoxCollider* floor = StaticBox("floor", {0, -0.5f, 0}, {20, 1, 20});
        auto* rec = BodyBox("b", {0, 0.5f, 0})->gameObject().AddComponent<Recorder>();
        Steps(5);
        c.end(*floor);
        // Destruction is deferred until this flush. The check that follows runs before any further
        // step, so the exit has to come from the change itself and not from the next simulation
        // pass.
        Engine::FlushDestroyed();
        EXPECT_EQ(rec->collisions, (std::vector<std::string>{"enter:floor", "exit:floor"}))
            << c.how;
        // Further steps must not report the same exit a second time.
        Steps(5);
        EXPECT_EQ(rec->collisions.size(), 2u) << c.how;
    }
}

TEST_F(Contacts, ChildCollidersBelongToTheBodyAndReportToItsObject) {
    Time::fixedDeltaTime = 0.02f;
    StaticBox("floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* root = GameObject::Create("sledge");
    root->transform().SetPosition({0, 1, 0});
    GameObject* runner = GameObject::Create("runner", &root->transform());
    runner->transform().SetLocalPosition({0, -0.4f, 0});
    auto* shape = runner->AddComponent<BoxCollider>();
    // The shape is 0.2 high and its centre starts at 1 - 0.4 = 0.6. Resting on the floor at y 0
    // brings that centre down to 0.1.
    shape->SetSize({1, 0.2f, 2});
    auto* rb = root->AddComponent<Rigidbody>();  // added after the child's collider
    auto* rootRec = root->AddComponent<Recorder>();
    auto* childRec = runner->AddComponent<Recorder>();
    Steps(60);
    EXPECT_EQ(shape->attachedRigidbody(), rb);
    EXPECT_NEAR(runner->transform().position().y, 0.1f,
                0.03f);  // the child shape rests on the floor
    // One contact is reported twice over: to the object that owns the body and to the child that
    // owns the collider.
    EXPECT_EQ(rootRec->collisions, (std::vector<std::string>{"enter:floor"}));
    EXPECT_EQ(childRec->collisions, (std::vector<std::string>{"enter:floor"}));
}

// Spawning and destroying inside callbacks: the dispatch finishes, the changes follow.
struct Breaker : Behaviour {
    int spawned = 0;
    void OnTriggerEnter(Collider& other) override {
        // The match counts only at the start of the name. The pieces spawned below are triggers
        // too and appear right on top of the body, so without this test each piece could set off
        // another.
        if (other.gameObject().name().rfind("pickup", 0) != 0) return;
        GameObject::Destroy(&other.gameObject());
        GameObject* piece = GameObject::Create("piece");
        piece->transform().SetPosition(transform().position());
        piece->AddComponent<SphereCollider>()->SetIsTrigger(true);
        // The collider is still usable after the Destroy call above because destruction is
        // deferred. Disabling it here also ends its pair while callbacks are still being
        // dispatched.
        other.SetEnabled(false);
        ++spawned;
    }
};

TEST_F(Contacts, ChangesMadeInsideCallbacksAreSafe) {
    Time::fixedDeltaTime = 0.02f;
    std::vector<Recorder*> recs;
    for (int i = 0; i < 3; ++i) {
        BoxCollider* pickup =
            StaticBox("pickup" + std::to_string(i), {0, 0, 2.0f + i}, glm::vec3(0.5f), true);
        recs.push_back(pickup->gameObject().AddComponent<Recorder>());
    }
    Rigidbody* rb = BodyBox("player", {0, 0, 0}, glm::vec3(0.5f));
    rb->SetUseGravity(false);
    // The pickups sit at z 2, 3 and 4. At speed 4 the player covers 8 units in 100 steps of 0.02,
    // so it passes all of them.
    rb->SetVelocity({0, 0, 4});
    auto* breaker = rb->gameObject().AddComponent<Breaker>();
    Steps(100);
    EXPECT_EQ(breaker->spawned, 3);
    // Pickups that had outlived their destruction would raise this count above 4.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged").size(), 4u);  // player + 3 pieces
}

}  // namespace
}  // namespace physics_test

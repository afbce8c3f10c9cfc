/*
 * Builds a physics scene piece by piece and moves it on by fixed steps. A test calls the box
 * helpers to get a collider or a body, may add a Recorder to the same object, then calls Steps,
 * during which the engine reports into the Recorder's lists. Those lists are never emptied here,
 * so a test compares the whole history since the Recorder was added.
 */
#pragma once
// Small scene pieces for physics tests: static boxes, bodies, and a recorder that logs every
// contact and trigger event its object receives as "enter:name" / "exit:name".
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/engine_test.h"

#include <string>
#include <vector>

namespace physics_test {

using namespace engine::core;
using namespace engine::physics;

struct Recorder : Behaviour {
    std::vector<std::string> collisions, triggers;
    std::vector<Collision> enters;
    void OnCollisionEnter(const Collision& c) override {
        collisions.push_back("enter:" + c.gameObject->name());
        // Keeps the Collision itself as well, since the string holds just the other object's name.
        enters.push_back(c);
    }
    void OnCollisionExit(const Collision& c) override {
        collisions.push_back("exit:" + c.gameObject->name());
    }
    void OnTriggerEnter(Collider& o) override {
        triggers.push_back("enter:" + o.gameObject().name());
    }
    void OnTriggerExit(Collider& o) override {
        triggers.push_back("exit:" + o.gameObject().name());
    }
};

class PhysicsTest : public testing_support::EngineTest {
  protected:
    static BoxCollider* StaticBox(const std::string& name, glm::vec3 pos, glm::vec3 size,
                                  bool trigger = false) {
        GameObject* o = GameObject::Create(name);
        o->transform().SetPosition(pos);
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return box;
    }
    static Rigidbody* BodyBox(const std::string& name, glm::vec3 pos,
                              glm::vec3 size = glm::vec3(1)) {
        GameObject* o = GameObject::Create(name);
        o->transform().SetPosition(pos);
        // The shape goes on first, so it is already there when the body is added.
        o->AddComponent<BoxCollider>()->SetSize(size);
        return o->AddComponent<Rigidbody>();
    }
    static void Steps(int n) {
        // A frame lasts exactly one fixed step, so n frames stand for n steps; a test that needs a
        // certain step length must set fixedDeltaTime before this loop.
        for (int i = 0; i < n; ++i) Engine::Frame(Time::fixedDeltaTime);
    }
};

}  // namespace physics_test

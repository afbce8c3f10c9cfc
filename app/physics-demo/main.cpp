// A box slides down a slope, through a touch zone and onto the flat below: runs headless for a
// few seconds at 60 frames per second and prints the contact and trigger events it sees.
#include "engine/core/core.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"

#include <fmt/format.h>

using namespace engine::core;
using namespace engine::physics;

namespace {

struct EventPrinter : Behaviour {
    void OnCollisionEnter(const Collision& c) override { Print("collision enter", *c.gameObject); }
    void OnCollisionExit(const Collision& c) override { Print("collision exit", *c.gameObject); }
    void OnTriggerEnter(Collider& other) override { Print("trigger enter", other.gameObject()); }
    void OnTriggerExit(Collider& other) override { Print("trigger exit", other.gameObject()); }
    void Print(const char* what, const GameObject& other) const {
        const glm::vec3 p = transform().position();
        fmt::print("t={:5.2f}s  {:<15} {:<6} ({})  box at ({:.2f}, {:.2f}, {:.2f})\n",
                   Time::fixedTime, what, other.name(), other.tag(), p.x, p.y, p.z);
    }
};

GameObject* Static(const char* name, const char* tag, glm::vec3 pos, glm::vec3 euler,
                   glm::vec3 size) {
    GameObject* o = GameObject::Create(name);
    o->SetTag(tag);
    o->transform().SetPosition(pos);
    o->transform().SetEulerAngles(euler);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetFriction(0.05f);  // packed snow
    return o;
}

}  // namespace

int main() {
    Time::fixedDeltaTime = 1.0f / 60;
    // A 20 degree slope falling towards +Z, 20 m long, then a flat run-out.
    Static("slope", "ground_snow", {0, 3.42f, 0}, {20, 0, 0}, {4, 0.2f, 20});
    Static("flat", "ground_ice", {0, 0, 19.4f}, {0, 0, 0}, {4, 0.2f, 20});
    GameObject* zone = Static("zone", "finish", {0, 1, 14}, {0, 0, 0}, {4, 2, 1});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);

    GameObject* box = GameObject::Create("box");
    box->SetTag("Player");
    box->transform().SetPosition({0, 7.0f, -8.5f});
    box->transform().SetEulerAngles({20, 0, 0});
    auto* shape = box->AddComponent<BoxCollider>();
    shape->SetSize({0.6f, 0.4f, 0.8f});
    shape->SetFriction(0.05f);
    auto* rb = box->AddComponent<Rigidbody>();
    rb->SetMass(2);
    box->AddComponent<EventPrinter>();

    for (int frame = 0; frame < 6 * 60; ++frame) Engine::Frame(1.0 / 60);
    const glm::vec3 p = box->transform().position();
    fmt::print("after 6 s: box at ({:.2f}, {:.2f}, {:.2f}), speed {:.2f} m/s\n", p.x, p.y, p.z,
               glm::length(rb->velocity()));
    return 0;
}

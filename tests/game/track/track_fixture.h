#pragma once
// The ride's test hill with track objects on it, placed the way the level content places them
// (the component's name, its level data, its volume and a "mesh" look) and brought to life by
// the track assembly, plus stand-ins for the things that touch them: a rocket (any solid body)
// and the magnet's zone.
#include "content/levels/level_builder.h"
#include "content/levels/level_object.h"
#include "content/levels/props.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/abilities/triggered_abilities.h"
#include "game/economy/lives_manager.h"
#include "game/level/game_results.h"
#include "game/level/restore_manager.h"
#include "game/track/track_assembly.h"
#include "game/track/track_stats.h"
#include "tests/game/player/ride_fixture.h"

namespace track_test {

using namespace ride_test;
using content::levels::LevelObject;
using content::levels::ObjectKind;
using engine::physics::SphereCollider;
using game::economy::LivesManager;
using game::level::PlayerStat;

// One object to place: its kind and look, where on the hill, and its restore count.
struct Placed {
    ObjectKind kind;
    float z;
    float x = 0;
    std::string model = "";
    int restoreCount = 0;
};

inline const char* ComponentName(ObjectKind k) {
    switch (k) {
        case ObjectKind::Coin:
            return "ItemCoin";
        case ObjectKind::Heart:
            return "ItemHeart";
        case ObjectKind::Bomb:
            return "ItemBoom";
        case ObjectKind::Crystal:
            return "ItemCrystal";
        case ObjectKind::Breakable:
            return "BreakScript";
        case ObjectKind::Blocker:
            return "BlockObj";
        case ObjectKind::IceTrap:
            return "TrapIce";
        case ObjectKind::Rolling:
            return "DynamicMove";
        case ObjectKind::Spectator:
            return "People";
        default:
            return "Object";
    }
}

inline GameObject* PlaceObject(const Hill& h, const Placed& p) {
    GameObject* o = GameObject::Create(ComponentName(p.kind));
    o->transform().SetPositionAndRotation(h.On(p.z, p.x), h.Tilt());
    const std::string breakID = p.kind == ObjectKind::Crystal ? "crystal" : p.model;
    o->AddComponent<LevelObject>(p.kind, p.model, breakID, p.restoreCount);
    GameObject* look = GameObject::Create("mesh", &o->transform());
    auto mesh = content::levels::ObjectLook(p.kind, p.model);
    look->AddComponent<engine::render::MeshRenderer>(
        mesh,
        std::make_shared<engine::render::Material>(engine::render::ShaderKind::Lit, glm::vec4(1)));
    switch (p.kind) {
        case ObjectKind::Breakable:
        case ObjectKind::Blocker: {
            o->SetLayer(content::levels::kLayerBreakable);
            auto* box = o->AddComponent<BoxCollider>();
            box->SetSize({1.6f, 1.4f, 0.6f});
            box->SetCenter({0, 0.7f, 0});
            box->SetIsTrigger(p.kind == ObjectKind::Breakable);
            break;
        }
        case ObjectKind::Rolling: {
            o->SetLayer(content::levels::kLayerMoving);
            o->transform().SetRotation(
                glm::angleAxis(glm::radians(p.x < 0 ? 90.0f : -90.0f), glm::vec3(0, 1, 0)));
            o->AddComponent<Rigidbody>()->SetIsKinematic(true);
            auto* body = o->AddComponent<SphereCollider>();
            body->SetRadius(0.9f);
            body->SetCenter({0, 0.9f, 0});
            GameObject* hit = GameObject::Create("col_mesh", &o->transform());
            hit->SetLayer(content::levels::kLayerMoving);
            auto* s = hit->AddComponent<SphereCollider>();
            s->SetRadius(1.2f);
            s->SetCenter({0, 0.9f, 0});
            s->SetIsTrigger(true);
            break;
        }
        default: {
            o->SetLayer(content::levels::kLayerPickup);
            auto* s = o->AddComponent<SphereCollider>();
            s->SetRadius(0.9f);
            s->SetCenter({0, 0.7f, 0});
            s->SetIsTrigger(true);
        }
    }
    if (const char* name = p.kind == ObjectKind::Heart       ? "ItemHeartTrigger"
                           : p.kind == ObjectKind::IceTrap   ? "TrapIceTrigger"
                           : p.kind == ObjectKind::Rolling   ? "col_trigger"
                           : p.kind == ObjectKind::Spectator ? "PeopleTrigger"
                                                             : nullptr) {
        GameObject* t = GameObject::Create(name, &o->transform());
        // On the run's line, whatever p.x, 10 m ahead.
        t->transform().SetPosition(h.On(p.z - 10));
        auto* s = t->AddComponent<SphereCollider>();
        s->SetRadius(3);
        s->SetIsTrigger(true);
    }
    return o;
}

class TrackTest : public RideTest {
  protected:
    void SetUp() override {
        RideTest::SetUp();
        // The shield's flag lives in a header; nothing else in these tests clears it.
        game::abilities::PlayerAbil4::isProtected = false;
        game::track::InstallTrackObjects();
    }

    // Loads the hill with the objects on it and starts the run.
    void LoadTrack(const std::vector<Placed>& objects, Hill h = Hill{}) {
        LoadLevel("test_track", h, [h, objects] {
            BuildHill(h);
            for (const Placed& p : objects) PlaceObject(h, p);
        });
    }

    // The first object of a kind's component, in hierarchy order.
    template <class T>
    static T* First() {
        auto all = FindAll<T>();
        return all.empty() ? nullptr : all.front();
    }
    template <class T>
    static std::vector<T*> FindAll() {
        std::vector<T*> out;
        for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
            for (T* t : root->GetComponentsInChildren<T>(true)) out.push_back(t);
        return out;
    }

    static void SetLives(int lives) {
        Saving::setData(Saving::Player::player, "lives", std::to_string(lives));
        LivesManager::UpdateLives();
    }

    // A body that moves through volumes: a rocket (untagged, solid) or the magnet's zone.
    static GameObject* Toucher(const std::string& tag, float radius, bool trigger) {
        GameObject* o = GameObject::Create(tag == "PlayerMagnit" ? "magnet" : "rocket");
        o->SetTag(tag);
        o->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* s = o->AddComponent<SphereCollider>();
        s->SetRadius(radius);
        s->SetIsTrigger(trigger);
        o->transform().SetPosition({0, 1000, 0});
        return o;
    }
    static void MoveTo(GameObject* o, const glm::vec3& p) {
        o->GetComponent<Rigidbody>()->SetPosition(p);
        o->transform().SetPosition(p);
    }
    // Rides straight on (no steering) until the sledge is past z.
    void RideTo(float z, double maxSeconds = 20) {
        Hold(false, false);
        RunUntil([z] { return Pos().z > z; }, maxSeconds);
    }
};

}  // namespace track_test

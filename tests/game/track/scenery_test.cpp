// Scenery dressing: what runs only while seen, what spawns at creation, a sound that mutes and
// comes back at its own volume, an animation that rests at its end, and the scene's physics box.
#include "game/track/scenery.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/render/particle_system.h"
#include "game/player/camera_manager.h"
#include "game/track/scene_bounds.h"
#include "tests/game/track/track_fixture.h"

#include <glm/gtc/quaternion.hpp>

namespace track_test {
namespace {

using engine::anim::Animator;
using engine::core::ConstructionScope;
using engine::core::GameObject;
using namespace game::track;

using Scenery = TrackTest;

TEST_F(Scenery, ARotatingPartTurnsAboutItsForwardAxisOnlyWhileSeen) {
    struct Case {
        const char* name;
        bool seen, hiddenAgain;
        float degrees;  // after 10 steps at 5 degrees a step
    };
    const Case cases[] = {{"never seen", false, false, 0},
                          {"seen", true, false, 50},
                          {"seen, then out of view", true, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* rotor = GameObject::Create("rotor")->AddComponent<Rotation>();
        if (c.seen) rotor->OnBecameVisible();
        if (c.hiddenAgain) rotor->OnBecameInvisible();
        for (int i = 0; i < 10; ++i) rotor->FixedUpdate();
        const glm::vec3 euler = glm::degrees(glm::eulerAngles(rotor->transform().localRotation()));
        EXPECT_NEAR(euler.z, c.degrees, 1e-3f);
        EXPECT_NEAR(euler.x, 0, 1e-3f);
        EXPECT_NEAR(euler.y, 0, 1e-3f);
    }
}

// A look with an animator and an effect, as the helicopter and the culled dressing carry them.
struct Look {
    GameObject* object;
    Animator* anim;
    engine::render::ParticleSystem* effect;
};
Look MakeLook() {
    GameObject* o = GameObject::Create("mesh");
    auto* anim = o->AddComponent<Animator>();
    GameObject* fx = GameObject::Create("exhaust", &o->transform());
    auto* effect = fx->AddComponent<engine::render::ParticleSystem>();
    effect->playOnAwake = false;
    return {o, anim, effect};
}

// Out of view, nothing of the dressing may animate or emit (a level has dozens of them); in
// view it must, and each kind rests its effect in its own way.
TEST_F(Scenery, HelicopterAndCulledDressingAnimateOnlyWhileSeen) {
    struct Case {
        const char* name;
        std::function<engine::core::Behaviour*(GameObject*)> add;
        bool animates, emits;  // what it switches with the view
    };
    const Case cases[] = {
        {"helicopter", [](GameObject* o) { return o->AddComponent<Helicopter>(); }, true, true},
        {"animation culling", [](GameObject* o) { return o->AddComponent<CustomAnimCulling>(); },
         true, false},
        {"effect culling", [](GameObject* o) { return o->AddComponent<CustomParticleCulling>(); },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Look look = MakeLook();
        engine::core::Behaviour* b = c.add(look.object);
        EXPECT_EQ(look.anim->enabled(), !c.animates) << "animating before it was seen";
        b->OnBecameVisible();
        EXPECT_TRUE(look.anim->enabled());
        if (c.emits) {
            EXPECT_TRUE(look.effect->isPlaying());
            EXPECT_FALSE(look.effect->isPaused());
        }
        b->OnBecameInvisible();
        EXPECT_EQ(look.anim->enabled(), !c.animates);
        if (c.emits) {
            EXPECT_TRUE(look.effect->isPaused()) << "paused, not stopped";
        }
    }
}

TEST_F(Scenery, AMutedSoundComesBackAtTheVolumeItHadAtCreation) {
    GameObject* o = GameObject::Create("swish");
    auto* source = o->AddComponent<engine::audio::AudioSource>();
    source->SetVolume(0.35f);
    auto* sound = o->AddComponent<SoundObject>();
    sound->setSound(false);
    EXPECT_FLOAT_EQ(source->volume(), 0);
    sound->setSound(false);
    sound->setSound(true);
    EXPECT_FLOAT_EQ(source->volume(), 0.35f);
}

TEST_F(Scenery, AnAnimationThatHasEndedSwitchesItsControllerOff) {
    Look look = MakeLook();
    look.object->AddComponent<DisableAnim>();
    look.anim->onEvent("start");
    EXPECT_TRUE(look.anim->enabled()) << "only the end rests it";
    look.anim->onEvent("end");
    EXPECT_FALSE(look.anim->enabled());
    // Gone before its animator, it must not be called through the animator's events.
    look.anim->SetEnabled(true);
    GameObject::Destroy(look.object->GetComponent<DisableAnim>());
    engine::core::Engine::Frame(1.0f / 60);
    look.anim->onEvent("end");
    EXPECT_TRUE(look.anim->enabled());
}

TEST_F(Scenery, ATemplateIsSpawnedUnderItselfOrUnderEachObjectBelowIt) {
    struct Case {
        const char* name;
        bool isEmpty;
        int spots;  // objects below it at creation (one of them nested)
        std::vector<std::string> parents;
    };
    const Case cases[] = {
        {"empty", true, 0, {"row"}},
        {"with spots", false, 3, {"spot0", "spot1", "spot2"}},
        {"with no spots", false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> parents;
        {
            ConstructionScope scope;
            GameObject* row = GameObject::Create("row");
            Transform* under = &row->transform();
            for (int i = 0; i < c.spots; ++i) {
                GameObject* spot = GameObject::Create("spot" + std::to_string(i), under);
                if (i == 1) under = &spot->transform();  // a nested one counts too
            }
            auto* spawner = row->AddComponent<ObjectInstance>();
            spawner->isEmpty = c.isEmpty;
            spawner->prefab = [&parents](Transform* parent) {
                parents.push_back(parent->gameObject().name());
                return GameObject::Create("flag", parent);
            };
        }
        EXPECT_EQ(parents, c.parents);
    }
}

TEST_F(Scenery, ThePhysicsBoxIsItsVolumesWorldBoxOrEmptyWithoutOne) {
    EXPECT_TRUE(PhysicBounds::Bounds().empty()) << "no such object in the scene";
    GameObject* o = GameObject::Create("PhysicBounds");
    o->transform().SetPosition({10, 0, 100});
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize({40, 20, 300});
    box->SetCenter({0, 5, 0});
    box->SetEnabled(false);
    o->AddComponent<PhysicBounds>();
    const PhysicBounds::Box b = PhysicBounds::Bounds();
    EXPECT_EQ(b.min, glm::vec3(-10, -5, -50));
    EXPECT_EQ(b.max, glm::vec3(30, 15, 250));
    GameObject::DestroyImmediate(o);
    EXPECT_TRUE(PhysicBounds::Bounds().empty());
}

// Past the finish line the sledge moves the finish's scripted view on; nothing else passing
// does, and the trigger means nothing to a view that is not the finish's.
TEST_F(Scenery, ACutTriggerMovesTheFinishViewOnWhenTheSledgePassesIt) {
    struct Case {
        const char* name;
        const char* view;  // the scripted view playing when the sledge passes
        bool sledge;       // the sledge passes, or a rocket does
        const char* after;
    };
    const Case cases[] = {
        {"the finish's view, the sledge", "Break", true, "Finish"},
        {"the finish's view, a rocket", "Break", false, "Break"},
        {"the start's view", "Start", true, "Start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadTrack({});
        GameObject* volume = GameObject::Create("activateCutTrigger");
        volume->transform().SetPosition(Hill{}.On(30));
        auto* sphere = volume->AddComponent<SphereCollider>();
        sphere->SetRadius(6);
        sphere->SetIsTrigger(true);
        volume->AddComponent<CutSceneTrigger>()->cutTriggerName = "finish";
        auto* camera = game::player::CameraManager::Instance;
        ASSERT_NE(camera, nullptr);
        camera->activateCutScene(c.view);
        if (c.sledge) {
            RideTo(32);
        } else {
            GameObject* rocket = Toucher("Untagged", 0.5f, false);
            MoveTo(rocket, Hill{}.On(30) + glm::vec3(0, 1, 0));
            Step(2);
        }
        Step(2);
        EXPECT_EQ(camera->animCutScenes->GetCurrentState().name, c.after);
    }
}

}  // namespace
}  // namespace track_test

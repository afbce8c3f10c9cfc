/*
 * Passes each fixed step to the physics world of every loaded scene that has one, and an engine
 * reset to the shared physics settings.
 */
#include "engine/physics/physics_system.h"

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"

namespace engine::physics {

void PhysicsSystem::FixedStep() {
    for (core::Scene* s : core::SceneManager::LoadedScenes())
        if (PhysicsWorld* w = s->FindExtension<PhysicsWorld>())
            w->Step(*s, core::Time::fixedDeltaTime);
}

void PhysicsSystem::Reset() {
    Physics::Reset();
}

}  // namespace engine::physics

// What the bot rides for besides the finish: the next gate in a gate run, time pickups in a
// timed run, crystals in a crystal run, gifts close to its line in a plain run.
#include "engine/core/core.h"
#include "engine/physics/collider.h"
#include "game/level/autoplay.h"
#include "game/level/ingame_type.h"
#include "game/level/ingame_type_check.h"
#include "game/level/ingame_type_crystal.h"

namespace game::level {

using namespace engine::core;

namespace {
constexpr float kGoalReach = 32;  // metres ahead in which a pickup is worth steering for
constexpr float kGateReach = 60;  // the next gate is steered for from further away
constexpr float kGoalBehind = 1;  // a goal this close or behind is passed
constexpr float kGoalAside = 7;   // metres off the sledge's line a pickup may lie
constexpr float kGiftAside = 2;   // gifts are many: only those nearly in the way are worth a turn

// A pickup still to be taken: on, with its volume on.
bool Available(const GameObject& o) {
    if (!o.activeInHierarchy()) return false;
    const auto* volume = o.GetComponent<engine::physics::SphereCollider>();
    return !volume || volume->enabled();
}
}  // namespace

void AutoPilot::CollectGoals() {
    goalsCollected_ = true;
    const char* name = IngameType::Type() == ModeType::time      ? "ItemTime"
                       : IngameType::Type() == ModeType::crystal ? IngameTypeCrystal::kCrystalName
                       : IngameType::Type() == ModeType::plain   ? "ItemCoin"
                                                                 : nullptr;
    if (!name || !IngameType::Instance) return;
    IngameType::Instance->gameObject().VisitDepthFirst(true, [this, name](const GameObject& o) {
        if (o.name() == name) goals_.push_back(&o);
        return true;
    });
}

std::optional<glm::vec3> AutoPilot::ModeGoal(const Transform& sledge) {
    if (!goalsCollected_) CollectGoals();
    const glm::vec3 pos = sledge.position();
    glm::vec3 forward = sledge.rotation() * glm::vec3(0, 0, 1);
    forward.y = 0;
    if (glm::length(forward) < 1e-3f) return std::nullopt;
    forward = glm::normalize(forward);
    const glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), forward);
    if (IngameTypeCheck* gates = IngameTypeCheck::Instance) {
        const IngameTypeCheckItem* gate = gates->CurrentGate();
        if (!gate) return std::nullopt;
        const glm::vec3 g = gate->transform().position();
        const float ahead = glm::dot(g - pos, forward);
        if (ahead > kGoalBehind && ahead < kGateReach) return g;
        return std::nullopt;
    }
    std::optional<glm::vec3> best;
    float bestAhead = kGoalReach;
    for (const GameObject* o : goals_) {
        if (!Available(*o)) continue;
        const glm::vec3 g = o->transform().position();
        const float ahead = glm::dot(g - pos, forward);
        const float aside = std::abs(glm::dot(g - pos, right));
        // Far pickups may lie further aside: there is room to reach them.
        const float reach =
            IngameType::Type() == ModeType::plain ? kGiftAside : kGoalAside + ahead * 0.25f;
        if (ahead <= kGoalBehind || ahead >= bestAhead || aside > reach) continue;
        bestAhead = ahead;
        best = g;
    }
    return best;
}

}  // namespace game::level

#include "game/level/autoplay.h"

#include "engine/core/core.h"

namespace game::level {

using namespace engine::core;

namespace {
// A person's timing wanders: reactions between about 0.2 and 0.35 s, presses a little longer
// than needed, and a pause between two presses.
constexpr float kReactionJitter[2] = {-0.05f, 0.1f};
constexpr float kHoldJitter = 0.15f;
constexpr float kMinGap = 0.1f;
}  // namespace

AutoPilot::Press AutoPilot::HumanHand(Press decided) {
    const double now = Time::unscaledTime;
    seen_.push_back({now, decided});
    // The hand acts on the newest decision at least a reaction time old.
    while (seen_.size() > 1 && seen_[1].time <= now - reaction_) seen_.pop_front();
    if (seen_.front().time > now - reaction_) return hand_;
    const Press sight = seen_.front().press;
    if (sight == hand_ || now < handUntil_) return hand_;
    hand_ = sight;
    const float least = hand_ == Press::None ? kMinGap : kHumanMinHold;
    handUntil_ = now + least + Random::Range(0.0f, kHoldJitter);
    reaction_ = kHumanReaction + Random::Range(kReactionJitter[0], kReactionJitter[1]);
    return hand_;
}

}  // namespace game::level

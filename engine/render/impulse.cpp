/*
 * Fired impulses go into one global list, and a listener's displacement is summed from it on
 * demand. There is no per-frame update: finished events are dropped when the list is queried, and
 * each value is worked out from the event's age in game time.
 */
#include "engine/render/impulse.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera_noise.h"

#include <algorithm>
#include <vector>

namespace engine::render {

namespace {
// A snapshot taken when fired, so changing, moving or destroying the source later does not alter a
// running shake.
struct Event {
    double start;
    glm::vec3 position, velocity;
    ImpulseEnvelope envelope;
    float frequency, radius, dissipation;
    uint32_t channel;
    int seed;
};
std::vector<Event> g_events;
int g_nextSeed = 7;

constexpr float kShakeHz = 12.0f;

float DistanceDecay(const Event& e, float d) {
    if (d <= e.radius) return 1.0f;
    if (e.dissipation <= 0) return 0.0f;
    // With radius 100 and dissipation 1000, a point 600 away gives t = 0.5 and half strength.
    const float t = std::clamp((d - e.radius) / e.dissipation, 0.0f, 1.0f);
    return 1.0f - t * t * (3.0f - 2.0f * t);
}

void DropFinished() {
    const double now = core::Time::time;
    std::erase_if(g_events,
                  [now](const Event& e) { return now - e.start > e.envelope.duration(); });
}
}  // namespace

float ImpulseEnvelope::Value(float t) const {
    if (t < 0 || t > duration()) return 0.0f;
    auto ease = [](float x) { return x * x * (3.0f - 2.0f * x); };
    // With no attack this is never reached, as t is at least 0, so nothing divides by zero.
    if (t < attack) return ease(t / attack);
    if (t <= attack + sustain) return 1.0f;
    // With the default envelope, t = 0.55 is halfway through the decay and gives 0.5.
    return decay > 0 ? 1.0f - ease((t - attack - sustain) / decay) : 0.0f;
}

void ImpulseSource::GenerateImpulse(const glm::vec3& velocity) {
    g_events.push_back({core::Time::time, transform().position(), velocity * amplitudeGain,
                        envelope, kShakeHz * frequencyGain, impactRadius, dissipationDistance,
                        channel, g_nextSeed++});
}

glm::vec3 Impulses::DisplacementAt(const glm::vec3& position, uint32_t mask) {
    DropFinished();
    glm::vec3 sum(0.0f);
    const double now = core::Time::time;
    for (const Event& e : g_events) {
        if (!(e.channel & mask)) continue;
        const auto t = static_cast<float>(now - e.start);
        const float k = e.envelope.Value(t) * DistanceDecay(e, glm::distance(position, e.position));
        if (k > 0) sum += e.velocity * (SmoothNoise(t * e.frequency, e.seed) * k);
    }
    return sum;
}

int Impulses::liveCount() {
    DropFinished();
    return static_cast<int>(g_events.size());
}

void Impulses::Clear() {
    g_events.clear();
    // Restarting the seeds makes the same impulses shake alike after each Clear.
    g_nextSeed = 7;
}

}  // namespace engine::render

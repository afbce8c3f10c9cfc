#include "game/level/autoplay.h"

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/input/touch_zone.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/abilities/player_abil.h"
#include "game/level/game_info.h"
#include "game/level/ingame_flow.h"
#include "game/level/lobby_hooks.h"
#include "game/level/player_progress.h"
#include "game/player/control_manager.h"
#include "game/player/player_flow.h"

#include <algorithm>
#include <fstream>

namespace game::level {

using namespace engine::core;
using engine::input::Input;
using engine::input::TouchPhase;
using engine::input::TouchZone;
using player::PlayerFlow;

namespace {
constexpr int kLeftFinger = 900, kRightFinger = 901;
constexpr char kKeysMark = 'K';
constexpr float kLookAhead = 12;   // metres along the path
constexpr float kDeadBand = 1.5f;  // degrees of heading error tolerated
constexpr float kIceDeadBand = 6;  // on ice a press turns the sledge further: small errors stay
constexpr float kFireClear = 100;  // metres of straight track wanted before firing
constexpr float kIceSpin = 0.4f;   // rad/s of yaw the bot stops before and on ice
// Solid things worth dodging: obstacles and scenery, not the ground.
constexpr int kObstacleMask = (1 << 11) | (1 << 21) | (1 << 22) | (1 << 20);

float HeadingTo(const Transform& t, const glm::vec3& target) {
    const glm::vec3 local = glm::inverse(t.rotation()) * (target - t.position());
    return glm::degrees(std::atan2(local.x, local.z));
}

// A breakable is a volume the sledge runs into, not a solid. At a cup's speeds the rays see
// breakables too: a hit there throws the sledge off the track. In a travel level a swerve
// costs more than the hit.
constexpr int kBreakableLayer = 11;
constexpr float kHalfWidth = 0.9f;                // of the corridor a sledge needs
constexpr float kLowRay = 0.3f, kHighRay = 0.8f;  // heights the corridor is looked along
constexpr float kWidestLane = 4.5f;

// What the corridor rays of one decision can meet: the obstacles (and in a cup the breakables)
// near the lanes, gathered once for the dozens of rays.
struct Corridors {
    engine::physics::RayRegion obstacles;
    std::optional<engine::physics::RayRegion> breakables;
    Corridors(const glm::vec3& min, const glm::vec3& max) : obstacles(min, max, kObstacleMask) {
        if (GameInfo::IsCup())
            breakables.emplace(min, max, 1 << kBreakableLayer,
                               engine::physics::QueryTriggerInteraction::Collide);
    }
};

bool Blocked(const Corridors& sight, const glm::vec3& from, const glm::vec3& dir, float len) {
    engine::physics::RaycastHit hit;
    if (sight.obstacles.Raycast(from, dir, len, hit)) return true;
    return sight.breakables && sight.breakables->Raycast(from, dir, len, hit);
}

// Whether a sledge-wide corridor from the sledge to the target is free of obstacles.
bool Clear(const Corridors& sight, const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 d = to - from;
    const float len = glm::length(d);
    if (len < 1e-3f) return true;
    const glm::vec3 dir = d / len;
    const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0, 1, 0), dir)) * kHalfWidth;
    for (float s : {-1.0f, 0.0f, 1.0f})
        for (float h : {kLowRay, kHighRay})
            if (Blocked(sight, from + side * s + glm::vec3(0, h, 0), dir, len)) return false;
    return true;
}

// The box around every corridor a decision looks along: from the sledge through the lanes
// beside the near and far targets to half a look-ahead past them.
Corridors CorridorsOf(const glm::vec3& sledge, const glm::vec3& nearTarget, const glm::vec3& target,
                      const glm::vec3& right, const glm::vec3& beyond) {
    glm::vec3 lo = sledge, hi = sledge;
    for (const glm::vec3& p : {nearTarget, target, target + beyond})
        for (float s : {-kWidestLane, kWidestLane}) {
            lo = glm::min(lo, p + right * s);
            hi = glm::max(hi, p + right * s);
        }
    const glm::vec3 margin(kHalfWidth + 0.01f, 0.01f, kHalfWidth + 0.01f);
    return Corridors(lo - margin + glm::vec3(0, kLowRay, 0),
                     hi + margin + glm::vec3(0, kHighRay, 0));
}

// The point `ahead` metres further along the path from segment seg at fraction segT.
glm::vec3 AlongPath(const std::vector<glm::vec3>& path, size_t seg, float segT, float ahead) {
    float left = ahead + glm::distance(path[seg], path[seg + 1]) * segT;
    for (size_t i = seg; i + 1 < path.size(); ++i) {
        const float len = glm::distance(path[i], path[i + 1]);
        if (left <= len) return glm::mix(path[i], path[i + 1], len > 0 ? left / len : 0);
        left -= len;
    }
    return path.back();
}

// The carried ability would fire now: its bar is full and armed, and touches are read.
bool AbilityReady() {
    const auto* bar = game::abilities::PlayerAbil::Instance;
    const auto* controls = player::ControlManager::Instance;
    return bar && bar->IsArmed() && controls && controls->touchReading() &&
           !PlayerFlow::isPlayerBreak;
}
}  // namespace

AutoPilot::Press AutoPilot::Decide() {
    const Transform* t = PlayerFlow::PlayerTransform;
    const PlayerProgress* progress = PlayerProgress::Instance;
    if (!t || !progress || progress->positions.size() < 2) return Press::None;
    const auto& path = progress->positions;
    // The sledge's place on the path (the nearest point of the polyline), then the point
    // kLookAhead metres further along it.
    size_t seg = 0;
    float segT = 0, best = 1e30f;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const glm::vec3 ab = path[i + 1] - path[i];
        const float len2 = glm::dot(ab, ab);
        const float u =
            len2 > 0 ? std::clamp(glm::dot(t->position() - path[i], ab) / len2, 0.0f, 1.0f) : 0;
        const float d = glm::distance(path[i] + ab * u, t->position());
        if (d < best) best = d, seg = i, segT = u;
    }
    glm::vec3 target = AlongPath(path, seg, segT, kLookAhead);
    const size_t nearest = seg;
    // The mode's goal, when there is one ahead, is aimed at instead of the path.
    const std::optional<glm::vec3> goal = ModeGoal(*t);
    if (goal) target = *goal;
    // Aim at the path ahead, shifted sideways to the nearest free lane when something blocks it.
    const glm::vec3 along = glm::normalize(target - path[nearest] + glm::vec3(0, 1e-4f, 0));
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), along));
    float heading = HeadingTo(*t, target);
    // A lane must be free both near and far, so the sledge is lined up well before it passes.
    const glm::vec3 nearTarget = glm::mix(t->position(), target, 0.5f);
    const glm::vec3 beyond = along * kLookAhead * 0.5f;
    const Corridors sight = CorridorsOf(t->position(), nearTarget, target, right, beyond);
    for (float offset : {0.0f, -1.5f, 1.5f, -3.0f, 3.0f, -kWidestLane, kWidestLane}) {
        const glm::vec3 lane = target + right * offset;
        const glm::vec3 nearLane = nearTarget + right * offset;
        if (Clear(sight, t->position(), nearLane) && Clear(sight, nearLane, lane) &&
            Clear(sight, lane, lane + beyond)) {
            heading = HeadingTo(*t, lane);
            // Fired only on course with the track straight well ahead: a jump or a push into
            // a turn would carry the sledge off the track.
            if (offset == 0 && std::abs(heading) < kDeadBand && AbilityReady() &&
                std::abs(HeadingTo(*t, AlongPath(path, seg, segT, kFireClear))) < kDeadBand * 3)
                return Press::Both;
            break;
        }
    }
    return Steer(*t, heading);
}

// Ice under the sledge or a few metres ahead of it. On ice the sledge keeps whatever spin it
// brings and steering hardly bites, so it must arrive straight. A ray that misses every ice
// collider cannot end on ice: only one that meets ice is cast against the whole ground, to see
// that nothing lies nearer. The level's ground, its ice too, is built with the scene.
bool AutoPilot::IceNear(const Transform& t) {
    if (!iceCollected_) {
        iceCollected_ = true;
        for (Scene* s : SceneManager::LoadedScenes())
            for (GameObject* root : s->GetRootGameObjects())
                root->VisitDepthFirst(true, [this](const GameObject& o) {
                    if (o.tag() == "ground_ice")
                        for (auto* c : o.GetComponents<engine::physics::Collider>())
                            ice_.emplace_back(c);
                    return true;
                });
    }
    engine::physics::RaycastHit hit;
    for (float ahead : {0.0f, 4.0f, 8.0f}) {
        const glm::vec3 from = t.position() + t.forward() * ahead + glm::vec3(0, 2, 0);
        const bool meetsIce = std::any_of(ice_.begin(), ice_.end(), [&](const auto& ice) {
            return ice && ice->Raycast(from, {0, -1, 0}, 6, hit);
        });
        if (meetsIce && engine::physics::Physics::Raycast(from, {0, -1, 0}, 6, 1 << 0, hit) &&
            hit.collider && hit.collider->CompareTag("ground_ice"))
            return true;
    }
    return false;
}

AutoPilot::Press AutoPilot::Steer(const Transform& t, float heading) {
    float deadBand = kDeadBand;
    if (IceNear(t) && PlayerFlow::Instance && PlayerFlow::Instance->body()) {
        // Kill any spin first (right turns the sledge one way, left the other), then steer
        // only for large errors.
        const float spin = PlayerFlow::Instance->body()->angularVelocity().y;
        if (spin < -kIceSpin) return Press::Right;
        if (spin > kIceSpin) return Press::Left;
        deadBand = kIceDeadBand;
    }
    if (heading < -deadBand) return Press::Left;
    if (heading > deadBand) return Press::Right;
    return Press::None;
}

void AutoPilot::Apply(Press p) {
    // A person at a keyboard presses the steering keys; the sharp bot touches the zones.
    const bool keys = profile == Profile::Human;
    auto press = [keys](const char* tag, int finger, engine::input::Key key, bool down) {
        if (keys) {
            Input::InjectKey(key, down);
        } else if (const TouchZone* z = TouchZone::FindByTag(tag)) {
            Input::InjectTouch(finger, down ? TouchPhase::Began : TouchPhase::Ended,
                               z->CenterPixels());
        }
    };
    auto left = [&](bool down) { press("left", kLeftFinger, engine::input::Key::Left, down); };
    auto right = [&](bool down) { press("right", kRightFinger, engine::input::Key::Right, down); };
    // A press made while the run did not read touches yet went unheard: lift the finger now and
    // press again on the next frame.
    using player::ControlManager;
    if (pressed_ == Press::Left && !ControlManager::isLeftPressed) {
        left(false);
        pressed_ = Press::None;
        return;
    }
    if (pressed_ == Press::Right && !ControlManager::isRightPressed) {
        right(false);
        pressed_ = Press::None;
        return;
    }
    if (p == pressed_) return;
    const auto isLeft = [](Press q) { return q == Press::Left || q == Press::Both; };
    const auto isRight = [](Press q) { return q == Press::Right || q == Press::Both; };
    if (isLeft(pressed_)) left(false);
    if (isRight(pressed_)) right(false);
    if (isLeft(p)) left(true);
    if (isRight(p)) right(true);
    pressed_ = p;
}

// The bot knows the game: it rides with the buttons and needs no tutorial, so the steering
// question and the speed protection's hint never open for it (nothing of this is stored but the
// scheme, which a player chooses the same way); a tutorial window that still opens it confirms.
void AutoPilot::Start() {
    if (player::ControlManager::ControlSystem == 0)
        if (auto* control = player::ControlManager::Instance) control->SetControl(1);
    if (auto* p = player::PlayerFlow::Instance) p->isPretectedHelp = true;
}

void AutoPilot::Update() {
    Press p;
    if (replaying) {
        p = frame_ < recording.size() ? recording[frame_] : Press::None;
    } else {
        p = Decide();
        if (profile == Profile::Human) p = HumanHand(p);
        recording.push_back(p);
    }
    ++frame_;
    // Once the run is over the fingers leave the screen, so they never press the screens that
    // follow it.
    Apply(IngameFlow::isFinished ? Press::None : p);
    AnswerHint();
}

// A tutorial window that holds the run (the first full power bar's) is confirmed with Enter,
// pressed on one frame and let go on the next.
void AutoPilot::AnswerHint() {
    if (answering_) {
        Input::InjectKey(engine::input::Key::Enter, false);
        answering_ = false;
    } else if (MenuHelp::Instance && MenuHelp::Instance->RunHintOpen()) {
        Input::InjectKey(engine::input::Key::Enter, true);
        answering_ = true;
    }
}

void AutoPilot::OnDestroy() {
    if (!recordPath.empty() && !replaying) SaveRecording(recordPath);
}

bool AutoPilot::LoadReplay(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) {
        log::Error("Replay {}: cannot read it", path);
        return false;
    }
    recording.clear();
    // A recording of the human profile's key presses starts with 'K'.
    if (!line.empty() && line.front() == kKeysMark) {
        profile = Profile::Human;
        line.erase(0, 1);
    }
    for (char c : line) {
        if (c != '0' && c != 'L' && c != 'R' && c != 'B') {
            log::Error("Replay {}: unexpected '{}' (expected 0, L, R or B per frame)", path, c);
            recording.clear();
            return false;
        }
        recording.push_back(static_cast<Press>(c));
    }
    replaying = true;
    return true;
}

bool AutoPilot::SaveRecording(const std::string& path) const {
    std::ofstream out(path);
    if (profile == Profile::Human) out << kKeysMark;
    for (Press p : recording) out << static_cast<char>(p);
    out << "\n";
    return static_cast<bool>(out);
}

}  // namespace game::level

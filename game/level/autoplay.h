#pragma once
// AutoPilot rides a level the way a player does: it presses the "left" and "right" touch zones
// (through the same input as a finger), steering towards the path a few metres ahead and away
// from obstacles its ray casts see; with a full power bar and a free lane ahead it touches both
// zones and fires the carried ability. The human profile presses the steering keys instead,
// as a keyboard player does. It can record the presses of a run, one entry per frame (a
// leading 'K' marks key presses), and replay them; with the virtual clock a replay rides the
// run again exactly.
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <glm/glm.hpp>

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace engine::physics {
class Collider;
}

namespace game::level {

class AutoPilot : public engine::core::Behaviour {
  public:
    enum class Press : char { None = '0', Left = 'L', Right = 'R', Both = 'B' };

    enum class Profile { Sharp, Human };
    Profile profile = Profile::Sharp;
    static constexpr float kHumanReaction = 0.25f;  // seconds from seeing to pressing
    static constexpr float kHumanMinHold = 0.25f;   // shortest press a person makes

    std::vector<Press> recording;  // per frame, from the run's first frame
    bool replaying = false;
    std::string recordPath;  // written when the bot goes away, if set

    bool LoadReplay(const std::string& path);
    bool SaveRecording(const std::string& path) const;
    // What the bot would press now (for tests).
    Press Decide();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void AnswerHint();
    bool answering_ = false;
    Press Steer(const engine::core::Transform& sledge, float heading);
    bool IceNear(const engine::core::Transform& sledge);
    std::vector<engine::core::Ref<engine::physics::Collider>> ice_;  // the level's, found once
    bool iceCollected_ = false;
    void Apply(Press p);
    // What a person's hand presses now, given what the bot decided this frame.
    Press HumanHand(Press decided);
    // The mode's next goal ahead of the sledge (a gate, a time pickup, a crystal), if any.
    std::optional<glm::vec3> ModeGoal(const engine::core::Transform& sledge);
    void CollectGoals();
    std::vector<const engine::core::GameObject*> goals_;
    bool goalsCollected_ = false;
    size_t frame_ = 0;
    Press pressed_ = Press::None;
    struct Sight {
        double time;
        Press press;
    };
    std::deque<Sight> seen_;  // the decisions of the last reaction time, oldest first
    Press hand_ = Press::None;
    double handUntil_ = 0;  // the hand keeps its press until then
    float reaction_ = kHumanReaction;
};

}  // namespace game::level

#pragma once
// RunOwner: the side of the level driver that the player sees. The player reports what happens
// to it and asks about the run it rides; what that means for the run is the owner's to decide:
// results, lives, statistics, hints, the modes and the screens answer there, never in the
// player. The level driver attaches itself (PlayerFlow::owner) while it exists; without one (a
// bare test scene, the lobby's sledge) the reports go nowhere and the player rides a plain run.
namespace engine::core {
class Transform;
}

namespace game::player {

class RunOwner {
  public:
    // What happened to the player.
    virtual void OnCrash() = 0;                // the crash sensor hit something solid
    virtual void OnOutOfTrack() = 0;           // it touched the ground beyond the edges
    virtual void OnLanded(float airTime) = 0;  // back on the ground after a flight
    virtual void OnSpeedProtection() = 0;      // protection has held for a second
    virtual void OnRewind() = 0;               // about to be put back along its path
    virtual void OnRepositioned() = 0;         // moved along the track (a rewind or a teleport)

    // What the player asks about the run.
    virtual bool IsRunOver() const = 0;
    virtual const engine::core::Transform* StartMarker() const = 0;  // null when there is none
    struct Level {
        int difficulty = 1;  // 1 to 3
        bool isCup = false;
    };
    virtual Level RunLevel() const = 0;

  protected:
    ~RunOwner() = default;
};

}  // namespace game::player

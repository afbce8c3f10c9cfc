#pragma once
// Turns a laid-out level into scene objects. The game's components find everything by name
// (the name is the component that belongs on the object), in hierarchy order:
//
//   <level name>                          root; "Main Camera" (tag "MainCamera") beside it
//     IngameFlow                          the level driver
//       Checkpoint (endless only)         the cup's start marker
//       IngameType/Parts                  travel: the part variants, in order
//         Part (one per part; only part 0 active; when one part is to be played, the others
//               stand empty so the parts keep their numbers)
//           Ground/ground_snow|ground_ice|ground_plain|ground_warning   mesh colliders, tagged
//                  wall_snow|wall_plain (edge walls, on their own layer)
//           Checkpoint  x3                start (no collider), then two with trigger spheres
//           Finish                        box trigger across the track
//           Path/CheckProgress ...        from before the start to beyond the finish
//           Objects/...                   placements of every mode and difficulty
//           Scenery                       batched trees, rocks, fences; People spectators
//           Types/Type x4 (mode 0..3)/Difficults x3 (all inactive until chosen)/...
//             (Type 2 also holds the IngameTypeCheckArrow)
//     EndlessMode                         endless: Section x8 (StartPath, Path, EndlessTeleport,
//                                         Ground, Objects, Scenery), HiddenPart x5 (inactive)
//     Traps/Difficults x3 (inactive)      endless trap groups
//
// Placed objects: ItemCoin, ItemEnergy, ItemHeart (+ child ItemHeartTrigger ahead), ItemSpeed,
// ItemTime, ItemBoom, ItemCrystal, ItemCupTicket (sphere triggers); BreakScript, BlockObj
// (solid boxes); TrapIce (sphere, + TrapIceTrigger ahead); DynamicMove (kinematic body and
// sphere, + col_trigger ahead); objectMove (+ objectMoveTrigger); People (+ PeopleTrigger);
// IngameTypeCheckItem (sphere, + IngameTypeCheckTrigger approach volume); CarRoute and
// AnimalRoute (PathFollower/CarMove or AnimalMove with the look, + CarMoveTrigger and
// CarMoveBip, or AnimalMoveTrigger); Helicopter (raised, its look the helicopter), Windmill (its
// look's "sails" turn), ObjectInstance (a row of empty "spot" children for the pennants),
// activateCutTrigger (a sphere trigger on the wake layer). Each carries a LevelObject with its
// kind, look, break sound and restore count; its look is a "mesh" child.
// Once per scene under the root: FlareObject (far off towards the sun) and PhysicBounds (a
// disabled box collider around every part's ground, with room around and above).
#include "content/levels/level_layout.h"

namespace engine::core {
class GameObject;
class Scene;
}  // namespace engine::core

namespace content::levels {

// Collision layers of the scene's objects (the player's own layers are the game's choice).
constexpr int kLayerGround = 0;
constexpr int kLayerBarrier = 1;  // edge walls: solid, yet no crash when the sledge runs into one
constexpr int kLayerPickup = 9;
constexpr int kLayerBreakable = 11;  // breakables and blockers
constexpr int kLayerMoving = 21;     // rolling and passing objects
constexpr int kLayerTrap = 22;       // ice traps
constexpr int kLayerWake = 24;       // the volumes ahead that wake objects up (triggers, horns)

// Builds the scene's objects and sets its look (fog, sky, sun); returns the level's root. A
// travel level fills only its part playedPart (the scene plays one; the others' meshes and
// colliders would only take memory), or every part for -1 or a number it does not have.
engine::core::GameObject* BuildLevel(engine::core::Scene& scene, const LevelLayout& layout,
                                     int playedPart = -1);

}  // namespace content::levels

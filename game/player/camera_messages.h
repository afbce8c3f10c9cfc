#pragma once
// The run's pop-up messages in the view (speed, time, checkpoint, ticket, crash, countdown,
// energy, explosion, check item, heart): one label each with an animator whose states "0" to
// "5" pop the label in, hold it and fade it, each variant with its own drift. Messages that can
// show at once never share a place: gifts and crystals have a row each (a place per message of
// the set), the others take the first free of the message rows.
namespace engine::anim {
class Animator;
}
namespace engine::core {
class Transform;
}

namespace game::player {

class CameraManager;

// Builds the labels under the level's interface root, in the two roots the camera manager scales
// per screen shape (messages in rectResolution, the help text in rectResolution2), and hands
// them to the camera manager.
void BuildCameraMessages(engine::core::Transform* hudRoot, CameraManager& camera);
// Moves a message about to pop into a row of its own: the row it holds if it is still showing,
// else the first row nothing shows in, else the row of the message shown longest (which goes out).
void PlaceMessage(CameraManager& camera, engine::anim::Animator* message);
// Sizes the help text's backing to the text it now shows.
void FitHelpBacking(CameraManager& camera);

}  // namespace game::player

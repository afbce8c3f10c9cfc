#pragma once
// The run's pop-up messages in the view (speed, time, checkpoint, ticket, crash, countdown,
// energy, explosion, check item, heart): one label each with an animator whose states "0" to
// "5" pop the label in, hold it and fade it, each variant at its own spot.
namespace engine::core {
class Transform;
}

namespace game::player {

class CameraManager;

// Builds the labels under the level's interface root, in the two roots the camera manager scales
// per screen shape (messages in rectResolution, the help text in rectResolution2), and hands
// them to the camera manager.
void BuildCameraMessages(engine::core::Transform* hudRoot, CameraManager& camera);
// Sizes the help text's backing to the text it now shows.
void FitHelpBacking(CameraManager& camera);

}  // namespace game::player

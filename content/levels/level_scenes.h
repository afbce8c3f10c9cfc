#pragma once
// The level scenes by name, each built from its file content/levels/<name>.json: the file is
// read and laid out on the loading worker, the objects are created on the main thread. A file
// that does not load logs its error (file, line, field) and leaves a scene with only a camera.
#include <functional>
#include <string>
#include <vector>

namespace content::levels {

// lvl_training, lvl_01 ..., lvl_endless_01 ...: every level file in the content folder.
const std::vector<std::string>& LevelSceneNames();
// playedPart, asked on the main thread as a scene is built, names the part of a travel level
// the scene will play: only that part is filled (see BuildLevel). Without it every part is.
void RegisterLevelScenes(std::function<int()> playedPart = nullptr);

}  // namespace content::levels

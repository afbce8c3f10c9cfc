#pragma once
// How the game meets the desktop: the window's title, icon and class (the desktop id of the
// menu entry), and F12's screenshots, saved into $XDG_PICTURES_DIR/sledge/ (else the data
// folder's screenshots/) and announced on screen. Call once the data folder is settled.
namespace engine::platform {
struct AppOptions;
}

namespace sledge_app {

void SetDesktopOptions(engine::platform::AppOptions& options);

}  // namespace sledge_app

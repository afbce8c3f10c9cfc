#pragma once
// How the game meets the desktop: an installed game's content, found beside its executable
// (share/sledge/ of the same prefix), the window's title, icon and class (the desktop id of the
// menu entry), and F12's screenshots, saved into $XDG_PICTURES_DIR/sledge/ (else the data
// folder's screenshots/) and announced on screen.
namespace engine::platform {
struct AppOptions;
}

namespace sledge_app {

// Points the content at the installed folder when the game runs from an install; a game run
// from the build keeps the source tree's content and the build's generated files.
void FindInstalledContent();
// Once the data folder is settled.
void SetDesktopOptions(engine::platform::AppOptions& options);
// The return reminders through the user's systemd timers and desktop notifications, for a
// game started as a player starts it (a tool's or a test's run schedules nothing).
void UseDesktopReminders();

}  // namespace sledge_app

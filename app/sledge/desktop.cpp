/*
 * Fits the game to the desktop by handing the engine its content folders, window options and
 * notification backend. The content folders have to be settled first, because the icon paths are
 * built from the generated folder. The window options also read the key bindings, so the controls
 * must be loaded by then.
 */
#include "app/sledge/desktop.h"

#include "engine/platform/app.h"
#include "engine/platform/local_notifications.h"
#include "engine/platform/paths.h"
#include "engine/platform/user_dirs.h"
#include "engine/ui/notice.h"
#include "game/i18n/localization.h"
#include "game/player/controls.h"

#include <filesystem>

namespace sledge_app {

void FindInstalledContent() {
    using engine::platform::Paths;
    const auto installed = (Paths::ExecutableDir() / SLEDGE_CONTENT_FROM_BINDIR).lexically_normal();
    // Without a strings folder there, both paths stay as they were; with one, content and
    // generated files share the installed folder.
    if (!std::filesystem::is_directory(installed / "strings")) return;
    Paths::SetContentDir(installed);
    Paths::SetGeneratedDir(installed);
}

void SetDesktopOptions(engine::platform::AppOptions& options) {
    using engine::platform::Paths;
    options.title = "Sledge";
    using game::player::Controls;
    // Of several bound keys the first one counts; an action without keys gives an empty name.
    auto firstKey = [](Controls::Action a) {
        const auto& keys = Controls::Of(a).keys;
        return keys.empty() ? std::string() : std::string(engine::input::KeyName(keys.front()));
    };
    options.fullscreenKey = firstKey(Controls::Action::Fullscreen);
    options.screenshotKey = firstKey(Controls::Action::Screenshot);
    options.windowClass = SLEDGE_APP_ID;
    options.iconFile = (Paths::GeneratedDir() / "icons/256x256.png").string();
    const auto pictures = engine::platform::UserDir("PICTURES");
    options.screenshotDir =
        (pictures ? *pictures / "sledge" : Paths::DataDir() / "screenshots").string();
    options.onScreenshot = [](const std::string& path) {
        engine::ui::Notice::Show(game::i18n::Localization::GetString("screenshotSaved") + "\n" +
                                 path);
    };
}

void UseDesktopReminders() {
    using engine::platform::UserTimerNotifications;
    // Static because Use receives its address, which must stay valid after this function returns;
    // the options are built once, on the first call.
    static UserTimerNotifications reminders([] {
        UserTimerNotifications::Options o;
        o.unitPrefix = "sledge-reminder";
        o.appName = "Sledge";
        o.iconFile = engine::platform::Paths::GeneratedDir() / "icons/256x256.png";
        return o;
    }());
    engine::platform::LocalNotifications::Use(&reminders);
}

}  // namespace sledge_app

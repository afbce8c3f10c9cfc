#pragma once
// Url: opens a web page or a mail link in the desktop's own program (xdg-open). Only https and
// mailto links of plain printable characters are opened, and the program is started directly
// with the link as its one argument, never through a shell, so no text in a link can become a
// command. The launcher is replaceable: headless runs and tests record the links instead.
#include <functional>
#include <string>

namespace engine::platform {

struct Url {
    using Launcher = std::function<bool(const std::string& url)>;

    // Whether url is a link Open would hand over: "https://..." or "mailto:...", no spaces,
    // control characters or quotes.
    static bool IsSafe(const std::string& url);
    // Hands url to the launcher; false (and a log line) for an unsafe link or a failed start.
    static bool Open(const std::string& url);
    // null brings back the desktop's xdg-open.
    static void SetLauncher(Launcher launcher);
};

}  // namespace engine::platform

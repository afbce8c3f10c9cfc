#include "engine/platform/url.h"

#include "engine/core/log.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace engine::platform {

namespace {

// Starts xdg-open with the link as its only argument. The frame does not wait for it; a
// detached waiter collects it when it ends, so no finished child lingers.
bool XdgOpen(const std::string& url) {
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

Url::Launcher& CurrentLauncher() {
    static Url::Launcher launcher = XdgOpen;
    return launcher;
}

}  // namespace

bool Url::IsSafe(const std::string& url) {
    if (!url.starts_with("https://") && !url.starts_with("mailto:")) return false;
    const size_t rest = url.starts_with("https://") ? 8 : 7;
    if (url.size() <= rest) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7F || c == '"' || c == '\'' || c == '`' || c == '\\') return false;
    return true;
}

bool Url::Open(const std::string& url) {
    if (!IsSafe(url)) {
        core::log::Error("Not opening the link: only https and mailto links are opened");
        return false;
    }
    if (!CurrentLauncher()(url)) {
        core::log::Error("Could not open {}", url);
        return false;
    }
    core::log::Info("Opened {}", url);
    return true;
}

void Url::SetLauncher(Launcher launcher) {
    CurrentLauncher() = launcher ? std::move(launcher) : Launcher(XdgOpen);
}

}  // namespace engine::platform

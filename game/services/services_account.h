#pragma once
// The player's game-services account on this machine: the server's player id, the name and
// the secret token, in services_account.json in the data folder. The file is readable by its
// owner only, written whole (a new file renamed over the old one), and its token never goes to
// the log. Copying the file to another machine signs that machine in as the same player.
#include "engine/platform/services_client.h"

#include <filesystem>
#include <optional>

namespace game::services {

struct ServicesAccount {
    static constexpr const char* kFileName = "services_account.json";
    static std::filesystem::path File();  // in the data folder

    // Nothing when there is no file; a file that is not an account is logged and ignored.
    static std::optional<engine::platform::ServicesClient::Account> Load(
        const std::filesystem::path& file);
    // False (logged) when it could not be written; the previous file then stays.
    static bool Store(const std::filesystem::path& file,
                      const engine::platform::ServicesClient::Account& account);
};

}  // namespace game::services

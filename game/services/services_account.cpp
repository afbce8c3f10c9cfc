/*
 * Keeps one account on disk as a small JSON object. Store writes the text to a side file, flushes
 * it and renames it over the target, so Load meets either the old account or the complete new one.
 * Load checks the types before it builds an Account and answers with nothing when the content does
 * not fit.
 */
#include "game/services/services_account.h"

#include "engine/core/log.h"
#include "engine/platform/paths.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace game::services {

using nlohmann::json;

std::filesystem::path ServicesAccount::File() {
    return engine::platform::Paths::DataDir() / kFileName;
}

std::optional<engine::platform::ServicesClient::Account> ServicesAccount::Load(
    const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, broken or empty text gives a discarded value, which is not an object
    // and so ends in the same branch as wrong content.
    const json a = json::parse(text.str(), nullptr, false);
    if (!a.is_object() || !a["id"].is_number_integer() || !a["name"].is_string() ||
        !a["token"].is_string() || a["token"].get<std::string>().empty()) {
        engine::core::log::Error("Game services: {} is not an account; ignored", file.string());
        return std::nullopt;
    }
    return engine::platform::ServicesClient::Account{a["id"].get<int64_t>(), a["name"], a["token"]};
}

bool ServicesAccount::Store(const std::filesystem::path& file,
                            const engine::platform::ServicesClient::Account& account) {
    const std::string text =
        json{{"id", account.id}, {"name", account.name}, {"token", account.token}}.dump() + "\n";
    const std::string part = file.string() + ".part";
    // Created for its owner alone, before the token is in it.
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool written = fd >= 0;
    if (written) {
        // A short write counts as a failure, so that a cut-off token is not renamed into place.
        written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
        // The call stands left of && so that it runs even after a failed write; the same order
        // makes close release the descriptor either way.
        written = ::fsync(fd) == 0 && written;
        written = ::close(fd) == 0 && written;
    }
    if (!written || std::rename(part.c_str(), file.string().c_str()) != 0) {
        engine::core::log::Error("Game services: the account could not be written to {}",
                                 file.string());
        std::remove(part.c_str());
        return false;
    }
    return true;
}

}  // namespace game::services

#pragma once
// CloudRule: which copy of the player record wins when the device and the cloud saved game
// differ. Progress is measured in stars, the one count that only rises: the cloud copy's
// description holds its stars, its record holds them too. A copy that cannot be read never
// wins, and nothing here touches either copy; the service manager acts on the verdict.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game::services {

struct CloudRule {
    enum class Verdict {
        Nothing,     // leave both copies as they are
        OfferCloud,  // the cloud copy is further: offer it to the player
        Upload,      // the device's copy goes to the cloud
        KeepCloud,   // the cloud copy is further: it is not overwritten
        Replace,     // the cloud copy replaces the device's
        KeepAside,   // the cloud copy is refused and kept aside
    };

    // After a sign-in, with the cloud copy's description (none when there is no copy).
    static Verdict Check(int64_t localStars, const std::optional<std::string>& description);
    // Before the device's copy is written over the cloud copy.
    static Verdict BeforeUpload(int64_t localStars, const std::optional<std::string>& description);
    // Before the cloud copy replaces the device's: its record text, decoded (none when it did
    // not decode). why says what is wrong with a copy that is kept aside.
    static Verdict BeforeLoad(int64_t localStars, const std::optional<std::string>& record,
                              std::string& why);

    // A stars count: plain decimal digits; nothing for anything else.
    static std::optional<int64_t> Stars(std::string_view text);
};

}  // namespace game::services

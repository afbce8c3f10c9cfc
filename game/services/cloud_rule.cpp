/*
 * Compares star counts to choose between the device's player record and the cloud copy. Check and
 * BeforeUpload judge the cloud by its description, BeforeLoad by the decoded record itself, and
 * all three parse the count with Stars. A count that cannot be parsed never favours the cloud.
 */
#include "game/services/cloud_rule.h"

#include "game/core/saving.h"

#include <fmt/format.h>

namespace game::services {

namespace {

// The stars a description names; nothing when there is no copy, it was never written ("(null)")
// or it is not a count.
std::optional<int64_t> DescribedStars(const std::optional<std::string>& description) {
    return description ? CloudRule::Stars(*description) : std::nullopt;
}

}  // namespace

std::optional<int64_t> CloudRule::Stars(std::string_view text) {
    // Nine digits hold at most 999999999, so the sum below cannot overflow. "(null)" fails at its
    // first character, and so does a minus sign; "007" gives 7.
    if (text.empty() || text.size() > 9) return std::nullopt;
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

CloudRule::Verdict CloudRule::Check(int64_t localStars,
                                    const std::optional<std::string>& description) {
    const auto cloud = DescribedStars(description);
    // Strictly more: at 120 against 120 nothing is offered, and BeforeUpload lets the upload
    // through.
    return cloud && *cloud > localStars ? Verdict::OfferCloud : Verdict::Nothing;
}

CloudRule::Verdict CloudRule::BeforeUpload(int64_t localStars,
                                           const std::optional<std::string>& description) {
    const auto cloud = DescribedStars(description);
    return cloud && *cloud > localStars ? Verdict::KeepCloud : Verdict::Upload;
}

CloudRule::Verdict CloudRule::BeforeLoad(int64_t localStars,
                                         const std::optional<std::string>& record,
                                         std::string& why) {
    using core::Saving;
    if (!record) {
        why = "it does not decode into a player record";
        return Verdict::KeepAside;
    }
    const auto text = Saving::RecordValue(*record, Saving::Player::player, "stars");
    const auto cloud = text ? Stars(*text) : std::nullopt;
    if (!cloud) {
        why = "its record has no stars count";
        return Verdict::KeepAside;
    }
    // An equal count still replaces: the player asked for this copy, and no stars are lost.
    if (*cloud < localStars) {
        why = fmt::format("it is older: {} stars, this device has {}", *cloud, localStars);
        return Verdict::KeepAside;
    }
    return Verdict::Replace;
}

}  // namespace game::services

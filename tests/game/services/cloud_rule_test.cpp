// Which copy of the player record wins: the device's or the cloud's. Each row names the fault
// it guards against: progress lost to an older copy, or a copy that cannot be read taken in.
#include "game/services/cloud_rule.h"
#include "tests/game/core/saving_fixture.h"

#include <optional>

using game::core::Saving;
using game::services::CloudRule;
using Verdict = CloudRule::Verdict;

namespace {

// The default record with its stars count replaced.
std::string RecordWithStars(const std::string& stars) {
    // The search text must occur in the default record. If it did not, find() would return npos
    // and replace() would throw, so a changed default cannot quietly leave the count as it was.
    std::string record = Saving::DefaultPlayerRecord();
    const std::string from = "stars=0;";
    record.replace(record.find(from), from.size(), "stars=" + stars + ";");
    return record;
}

}  // namespace

// Only strictly more stars earn an offer: against 12 on the device, 20 is offered and 12 is not. A
// description that is not a plain count yields Nothing. Those rows use 0 local stars so that a
// lenient reading shows up: "20 stars" taken as 20 would beat 0.
TEST(CloudRule, AfterSignInOnlyACloudCopyWithMoreStarsIsOffered) {
    const struct {
        const char* fault;
        int64_t local;
        std::optional<std::string> description;
        Verdict expected;
    } cases[] = {
        {"a further cloud copy is not offered", 12, "20", Verdict::OfferCloud},
        {"an equal copy is offered for nothing", 12, "12", Verdict::Nothing},
        {"an older copy is offered", 12, "3", Verdict::Nothing},
        {"no copy at all is offered", 12, std::nullopt, Verdict::Nothing},
        {"a copy never written is read as stars", 0, "(null)", Verdict::Nothing},
        {"a description that is not a count is offered", 0, "20 stars", Verdict::Nothing},
        {"a negative description is read", 0, "-5", Verdict::Nothing},
        {"an empty description is read", 0, "", Verdict::Nothing},
        {"an absurdly long count overflows", 0, "99999999999999999999", Verdict::Nothing},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CloudRule::Check(c.local, c.description), c.expected) << c.fault;
}

// The fallback is the reverse of Check(): with no count to compare, the upload goes ahead, since
// otherwise one bad description would hold back every later save. Only a readable, larger count
// stops it, as 50 does against 1.
TEST(CloudRule, AnUploadNeverOverwritesACloudCopyWithMoreStars) {
    const struct {
        const char* fault;
        int64_t local;
        std::optional<std::string> description;
        Verdict expected;
    } cases[] = {
        {"another device's further progress is overwritten", 1, "50", Verdict::KeepCloud},
        {"the device's own further progress is held back", 51, "50", Verdict::Upload},
        {"equal progress is held back", 50, "50", Verdict::Upload},
        {"a first upload is held back", 0, std::nullopt, Verdict::Upload},
        {"a copy never written blocks the upload", 0, "(null)", Verdict::Upload},
        {"an unreadable description blocks the upload forever", 3, "lots", Verdict::Upload},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CloudRule::BeforeUpload(c.local, c.description), c.expected) << c.fault;
}

class CloudLoad : public game_core_test::SavingTest {};

// Equal stars are enough here, where Check() would answer Nothing. The count alone is not:
// "stars=50;" beats 0 but lacks the shape of a record, so it is kept aside. A nullopt stands for a
// record that failed to decode.
TEST_F(CloudLoad, OnlyAReadableCopyAtLeastAsFarAsTheDeviceReplacesIt) {
    const struct {
        const char* fault;
        int64_t local;
        std::optional<std::string> record;
        Verdict expected;
    } cases[] = {
        {"a further copy is refused", 12, RecordWithStars("20"), Verdict::Replace},
        {"an equal copy is refused", 12, RecordWithStars("12"), Verdict::Replace},
        {"an older copy replaces the device's progress", 12, RecordWithStars("3"),
         Verdict::KeepAside},
        {"a copy that did not decode is taken", 0, std::nullopt, Verdict::KeepAside},
        {"a copy without a stars count is taken", 0, RecordWithStars("x"), Verdict::KeepAside},
        {"a copy of the wrong shape is taken", 0, std::string("stars=50;"), Verdict::KeepAside},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(CloudRule::BeforeLoad(c.local, c.record, why), c.expected) << c.fault;
        // The reason must be filled in exactly when the copy is not taken. It is declared inside
        // the loop so that one row's text cannot pass for the next row's.
        EXPECT_EQ(why.empty(), c.expected == Verdict::Replace) << c.fault << ": " << why;
    }
}

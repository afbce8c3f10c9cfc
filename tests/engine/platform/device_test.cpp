// The system's preferred locale, read from LANG and LANGUAGE as SDL read them for earlier
// versions of the game, so that a player's first language stays what it was.
#include "engine/platform/device.h"

#include <gtest/gtest.h>

namespace {

using engine::platform::PreferredLocale;

TEST(PreferredLocale, TheFirstEntryThatNamesALanguageWins) {
    struct Case {
        const char* lang;
        const char* language;
        const char* locale;
    };
    const Case cases[] = {
        {"de_AT.UTF-8", nullptr, "de_AT"},
        {"de_AT.UTF-8@euro", "fr", "de_AT"},
        {"sr_RS@latin", nullptr, "sr_RS"},
        {"C.UTF-8", "pt_BR:en", "pt_BR"},  // "C" names no language
        {"C", "", ""},
        {"", "ru", "ru"},
        {nullptr, "it:en_GB", "it"},
        {"POSIX", nullptr, "POSIX"},
        {"zh_Hant_TW.UTF-8", nullptr, "zh_TW"},  // the country after the last '_'
        {" en_GB", nullptr, "en_GB"},
        {"es_ES xx", nullptr, "es_ES"},
        {"ja,ko", nullptr, "ja"},
        {nullptr, nullptr, ""},
        {":", ":", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PreferredLocale(c.lang, c.language), c.locale)
            << (c.lang ? c.lang : "(unset)") << " / " << (c.language ? c.language : "(unset)");
}

}  // namespace

/*
 * Exercises Saving from end to end: the player's record goes from text in memory through
 * encryption into a real store file and its backup, and must come back after a restart, also when
 * it was damaged, lost or written at an older data version. Tests usually call PrepareData to load
 * a record, change it with setData, hand it over with saveData and then call Restart, which
 * reopens the same file and loads again. Damage is planted by writing to the store directly and
 * calling Save before Restart, because the reopened store knows only what reached the file.
 */
#include "game/core/saving.h"
#include "game/core/d64x.h"
#include "tests/game/core/saving_fixture.h"
#include "tests/support/full_disk.h"

#include <gmock/gmock.h>

#include <fstream>
#include <vector>

using engine::core::LogCapture;
using game::core::D64X;
using game::core::Saving;
using P = game::core::Saving::Player;
using St = game::core::Saving::Static;
using game_core_test::SavingTest;

namespace {

// Splits at each bar and keeps empty parts, so n bars give n + 1 sections: the 14 bars of a full
// record give 15.
std::vector<std::string> Sections(const std::string& record) {
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t bar; (bar = record.find('|', from)) != std::string::npos; from = bar + 1)
        out.push_back(record.substr(from, bar - from));
    // The last section has no bar after it, so the loop leaves it for this line.
    out.push_back(record.substr(from));
    return out;
}

// Uses the enum value as the index, so the order of Saving::Player must match the order of the
// sections in the text.
std::string Section(P section) {
    return Sections(Saving::PlayerRecordText())[size_t(section)];
}

// A record as the game wrote it at data version 4: the pairs later versions add are missing,
// the level digits are only 50 and the equipment values are those of the time.
std::string RecordAtVersion4() {
    // Has the same 15 sections as a current record, so it loads and only its contents are old.
    // Values that differ from the defaults, such as level 1 for eq0, level 3 for eq8 and
    // cupTskTime=77, let the migration test tell a kept value from a reset or recomputed one.
    return "app_id=0;"
           "|gifts=120;gems=7;stars=9;lives=1;livesBUY=2;itemID=nlll;"
           "|breakObj=5;giftPck=3;fullEqp=0;animlCnt=1;designer=0;sledCnt=1;fly=2;credit=0;"
           "|eq0=0;eq1=0;eq2=0;eq3=0;eq4=0;eq5=0;eq6=0;eq7=0;eq8=0;eq9=0;"
           "|eq0=1;eq1=0;eq2=0;eq3=0;eq4=0;eq5=0;eq6=0;eq7=0;eq8=3;eq9=0;"
           "|eq0=1,1;eq1=1,1;eq2=1,1;eq3=1,20;eq4=1,1;eq5=0.5;eq6=1;eq7=1;eq8=20;eq9=0.5;"
           "|sledgeID=0;animalID=0;sledgeSkins=000000000000;animalSkins=0000000;"
           "|00=2000000;01=0000000;02=0000000;03=0000000;04=0000000;05=0000000;06=0000000;"
           "07=0000000;08=0000000;09=0000000;10=0000000;11=0000000;"
           "|00=20000;01=00000;02=000000;03=0000000;04=00000;05=0000;06=00000;"
           "|data=" +
           std::string("43") + std::string(48, '0') +
           ";"
           "|01=111,5,9;"
           "|00=n;01=n;02=n;free=0;"
           "|2x=0;ads=0;adsIndex=0;intro=2;menu=1;cupTskTime=77;cupNewTsk=n;newSled=0;newAnml=0;"
           "help=00000000;rate=05;"
           "|rewardDay=0;dayLast=0;"
           "|gs_log=0;snd=1;msc=1;qlty=2;lang=English;agreeVer=0;dataVer=4;gdpr=00;";
}

// Stands in for the cloud: the test switches the sign-in by hand, and opening for write only
// raises a counter, so nothing leaves the process.
class CountingCloud : public game::core::CloudSave {
  public:
    bool signedIn = false;
    int opened = 0;
    bool IsSignedIn() const override { return signedIn; }
    void OpenForWrite() override { ++opened; }
};

}  // namespace

// PrepareData only builds the record in memory. The store must stay without the key until the
// first saveData, or a mere start would count as a save.
TEST_F(SavingTest, FirstStartUsesTheDefaultRecordAndStoresNothing) {
    Saving::PrepareData();
    EXPECT_EQ(Saving::PlayerRecordText(), Saving::DefaultPlayerRecord());
    EXPECT_EQ(Saving::getData(P::settings, "dataVer"), "14");
    EXPECT_EQ(Saving::getData(P::lvlStat, "data"), std::string(100, '0'));
    EXPECT_EQ(Sections(Saving::PlayerRecordText()).size(), 15u);
    EXPECT_FALSE(store->HasKey(Saving::kStoreKey));
    // The form without a section reads a separate list of values, which also has to be filled by
    // PrepareData.
    EXPECT_EQ(Saving::getData("gameData"), "01");
    EXPECT_EQ(Saving::getData("lvl"), "00000");
}

// The expected texts are complete, so a pair that is added, moved or given another default fails
// here even though lookups by key would still succeed.
TEST_F(SavingTest, DefaultSectionsHoldTheirKeysInOrder) {
    Saving::PrepareData();
    EXPECT_EQ(Section(P::player), "gifts=0;gems=30;stars=0;lives=3;livesBUY=3;itemID=nlll;");
    EXPECT_EQ(Section(P::cupStat), "01=001,0,0;");
    EXPECT_EQ(Section(P::chests), "00=n;01=n;02=n;free=0;bonus=0;");
    EXPECT_EQ(Section(P::settings),
              "gs_log=0;snd=1;msc=1;msaa=0;qlty=2;cntrl=0;lang=English;agreeVer=0;dataVer=14;"
              "gdpr=00;");
}

// Lookups take the first case-insensitive "key=" anywhere in a section; every pair of every
// record must be found at its own start, or a read would return another key's value.
TEST_F(SavingTest, EveryKeyOfEveryRecordIsFoundAtItsOwnPair) {
    Saving::PrepareData();
    LogCapture log;
    auto check = [](const std::string& section, auto read) {
        size_t from = 0;
        while (from < section.size()) {
            const size_t eq = section.find('=', from);
            // ASSERT leaves only the lambda, but that is enough: with end at npos, end + 1 wraps
            // to 0 and the loop would start over without end.
            const size_t end = section.find(';', from);
            ASSERT_NE(end, std::string::npos) << section;
            const std::string key = section.substr(from, eq - from);
            // For "gifts=0;gems=30;" the first round has eq = 5 and end = 7, so the key is
            // "gifts", the value is the one character at 6, and the next pair starts at 8.
            EXPECT_EQ(read(key), section.substr(eq + 1, end - eq - 1)) << key << " in " << section;
            from = end + 1;
        }
    };
    for (int s = 0; s < Saving::kSections; ++s) {
        check(Sections(Saving::PlayerRecordText())[s],
              [s](const std::string& k) { return Saving::getData(P(s), k); });
    }
    check(
        "gameData=01;gifts=0;bonus=0;startPos=0;result=0;rest=0;lvl=00000;cup=01;plMenu=0;"
        "equip=0;upd=0;skin=0;freeCh=0;",
        [](const std::string& k) { return Saving::getData(k); });
    // A missing key returns an empty text, which would equal an empty value; the empty log rules
    // out that kind of false match.
    EXPECT_TRUE(log.Entries().empty());
}

// A write replaces the key together with its value, so the record takes over the spelling of the
// last caller. Reads in either spelling still find the pair, which keeps its place in the section.
TEST_F(SavingTest, LookupsIgnoreCaseAndWritesKeepTheCallersSpelling) {
    Saving::PrepareData();
    Saving::setData(P::player, "gifts", "40");
    EXPECT_EQ(Saving::getData(P::player, "GIFTS"), "40");
    Saving::setData(P::player, "GIFTS", "55");
    EXPECT_THAT(Section(P::player), testing::StartsWith("GIFTS=55;gems=30;"));
    EXPECT_EQ(Saving::getData(P::player, "gifts"), "55");
    Saving::setData("LVL", "01020");
    EXPECT_EQ(Saving::getData("lvl"), "01020");
}

// The chosen neighbours begin with the same letters, such as ads and adsIndex. The lookup has to
// include the equals sign, or writing "ads" could hit "adsIndex" when that pair comes first.
TEST_F(SavingTest, WritesTouchOnlyTheirOwnPair) {
    Saving::PrepareData();
    struct Case {
        P section;
        const char* key;
        const char* neighbour;
    };
    for (const Case& c :
         {Case{P::info, "ads", "adsIndex"}, Case{P::player, "lives", "livesBUY"},
          Case{P::info, "help", "helpInfo"}, Case{P::dayReward, "bonusGems", "bonusDetails"}}) {
        const std::string before = Saving::getData(c.section, c.neighbour);
        Saving::setData(c.section, c.key, "2");
        EXPECT_EQ(Saving::getData(c.section, c.key), "2") << c.key;
        EXPECT_EQ(Saving::getData(c.section, c.neighbour), before) << c.key;
    }
    // The values without a section get the same check: "rest" and "result" share their first three
    // letters.
    Saving::setData("rest", "1");
    EXPECT_EQ(Saving::getData("result"), "0");
}

// addData does not look for an existing key. The second gifts pair lands at the end of the
// section, where lookups do not reach it, so it cannot be used to change a value; setData does
// that.
TEST_F(SavingTest, AddDataAppendsADuplicateAndReadsKeepTheFirst) {
    Saving::PrepareData();
    Saving::addData(P::player, "gifts=7");
    EXPECT_EQ(Saving::getData(P::player, "gifts"), "0");
    EXPECT_THAT(Section(P::player), testing::EndsWith("itemID=nlll;gifts=7;"));
    Saving::addData(P::id, "note=");
    EXPECT_EQ(Saving::getData(P::id, "note"), "");
    // getData gives an empty text both for an empty value and for a missing key, so hasData is the
    // way to tell them apart.
    EXPECT_TRUE(Saving::hasData(P::id, "note"));
}

// Reads and writes of unknown keys both leave a log entry, and setData does not create the pair.
TEST_F(SavingTest, MissingKeysAreLoggedAndChangeNothing) {
    Saving::PrepareData();
    const std::string before = Saving::PlayerRecordText();
    LogCapture log;
    EXPECT_EQ(Saving::getData(P::player, "coins"), "");
    Saving::setData(P::player, "coins", "5");
    EXPECT_EQ(Saving::getData(St::player, "speed9"), "");
    EXPECT_EQ(Saving::getData("nothing"), "");
    // One entry for each of the four calls above: a read and a write in the player section, a read
    // of the static data and a read without a section.
    EXPECT_EQ(log.Count("no key"), 4u);
    EXPECT_EQ(Saving::PlayerRecordText(), before);
}

// A separator inside a value would split the record differently on the next load and cost
// the player the save; such writes are refused.
TEST_F(SavingTest, ValuesThatWouldBreakTheRecordAreRefused) {
    Saving::PrepareData();
    const std::string before = Saving::PlayerRecordText();
    LogCapture log;
    for (const char* value : {"1;gems=999", "1|2", "a=b"})
        Saving::setData(P::player, "gifts", value);
    // In "gifts=0;gems=30;" a plain search for "0;gems=" succeeds in the middle of the text, so
    // the key has to be checked as well as the value.
    Saving::setData(P::player, "0;gems", "5");  // a "key" found inside a value
    // In turn: no equals sign, a second pair behind a semicolon, a bar in the value, an empty key
    // and a space in the key.
    for (const char* pair : {"novalue", "a=b;c=d", "x=1|2", "=5", "bad key=1"})
        Saving::addData(P::player, pair);
    EXPECT_EQ(Saving::PlayerRecordText(), before);
    // Three values, one key and five pairs make nine refusals, so none of them may be dropped
    // silently.
    EXPECT_EQ(log.Count("refused"), 9u);
}

// The stored text must decrypt to exactly the record in memory. The backup file holds that same
// encrypted text, a newline, its checksum and a final newline, so it can be verified without the
// store.
TEST_F(SavingTest, SaveDataPersistsTheEncryptedRecordAndABackup) {
    Saving::PrepareData();
    Saving::setData(P::player, "gems", "31");
    Saving::saveData(false);
    const std::string stored = store->GetString(Saving::kStoreKey);
    EXPECT_EQ(D64X::Decrypt(stored, Saving::SaveKey()), Saving::PlayerRecordText());
    const std::string sum = store->GetString(Saving::kChecksumKey);
    EXPECT_EQ(sum.size(), 16u);
    EXPECT_EQ(store->LoadBackup(), stored + "\n" + sum + "\n");
    // The backup lives in its own file; the backup key inside the store is only read, for records
    // that older builds wrote.
    EXPECT_FALSE(store->HasKey(Saving::kBackupKey));

    Restart();
    EXPECT_EQ(Saving::getData(P::player, "gems"), "31");
}

// The frame only hands the record over: "GAME HAS BEEN SAVED" comes once it is on the disk,
// and a commit that fails there is logged and leaves the previous record and its backup.
TEST_F(SavingTest, ASaveIsReportedOnlyOnceOnTheDiskAndAFailedOneKeepsTheOldRecord) {
    testing_support::FullDisk disk;
    Reopen();  // on the disk that can fill up
    Saving::PrepareData();
    Saving::setData(P::player, "gems", "31");
    LogCapture log;
    // The two results mean different things: saveData answers whether the record was handed over,
    // Flush whether it was written to the disk.
    ASSERT_TRUE(Saving::saveData(false));
    ASSERT_TRUE(Saving::Flush());
    EXPECT_EQ(log.Count("GAME HAS BEEN SAVED"), 1u);
    // Taken after the good save, so the comparison after the failed one shows that the backup did
    // not run ahead of the store.
    const auto backup = store->LoadBackup();

    log.Clear();
    testing_support::FullDisk::SetFull(true);
    Saving::setData(P::player, "gems", "32");
    EXPECT_TRUE(Saving::saveData(false));  // handed over: the frame goes on
    // The failure appears only here, since saveData has already returned true. Code that needs to
    // know a record is on the disk must ask Flush.
    EXPECT_FALSE(Saving::Flush());
    EXPECT_FALSE(log.Contains("GAME HAS BEEN SAVED"));
    EXPECT_TRUE(log.Contains("the disk is full"));
    EXPECT_EQ(store->LoadBackup(), backup);
    testing_support::FullDisk::SetFull(false);
    Restart();  // quit before the disk had room again
    EXPECT_EQ(Saving::getData(P::player, "gems"), "31");
}

// The next process finds every save handed over before the last one ended, however fast
// they came.
TEST_F(SavingTest, SavesHandedOverJustBeforeTheEndAreAllOnTheDisk) {
    // Twenty-one saves follow each other with no Flush between them, with the upload flag on for
    // even numbers. Only the last value, 60, has to be found, and the backup must belong to that
    // same save rather than to an earlier one.
    Saving::PrepareData();
    for (int gems = 40; gems <= 60; ++gems) {
        Saving::setData(P::player, "gems", std::to_string(gems));
        Saving::saveData(gems % 2 == 0);
    }
    Restart();
    EXPECT_EQ(Saving::getData(P::player, "gems"), "60");
    EXPECT_EQ(store->LoadBackup(), store->GetString(Saving::kStoreKey) + "\n" +
                                       store->GetString(Saving::kChecksumKey) + "\n");
}

// Decrypting with the replaced key proves that saveData takes it from the settings, and the log is
// searched because the key must not be written there.
TEST_F(SavingTest, TheSaveKeyIsASetting) {
    EXPECT_EQ(Saving::SaveKey().size(), 12u);
    engine::platform::Settings::Set(Saving::kSaveKeySetting, "another-key!");
    Saving::PrepareData();
    LogCapture log;
    Saving::saveData(false);
    const std::string stored = store->GetString(Saving::kStoreKey);
    EXPECT_EQ(D64X::Decrypt(stored, "another-key!"), Saving::PlayerRecordText());
    for (const auto& e : log.Entries())
        EXPECT_THAT(e.text, testing::Not(testing::HasSubstr("another-key!")));
}

// There is no PrepareData call here, so no record is in memory. Saving anyway would put an empty
// one over whatever the player had stored.
TEST_F(SavingTest, SaveDataWithoutALoadedRecordWritesNothing) {
    LogCapture log;
    Saving::saveData(true);
    EXPECT_FALSE(store->HasKey(Saving::kStoreKey));
    EXPECT_TRUE(log.Contains("nothing saved"));
}

// Both conditions are needed: the first two saves each meet only one of them and leave the counter
// at 0, the third meets both and raises it to 1. The local copy is written whatever the cloud
// does.
TEST_F(SavingTest, CloudUploadOnlyWhenAskedAndSignedIn) {
    CountingCloud cloud;
    Saving::UseCloud(&cloud);
    Saving::PrepareData();
    Saving::saveData(true);  // not signed in: local copy only
    cloud.signedIn = true;
    Saving::saveData(false);
    EXPECT_EQ(cloud.opened, 0);
    Saving::saveData(true);
    EXPECT_EQ(cloud.opened, 1);
    EXPECT_TRUE(store->HasKey(Saving::kStoreKey));
}

TEST_F(SavingTest, DamagedRecordIsKeptAsideAndTheBackupUsed) {
    Saving::PrepareData();
    Saving::setData(P::player, "gifts", "4321");
    Saving::saveData(false);
    // Encrypted correctly but with 14 sections instead of 15, so decryption succeeds and the
    // damage lies in the record itself.
    const std::string fourteen = D64X::Encrypt(
        "a=1;|b=2;|c=3;|d=4;|e=5;|f=6;|g=7;|h=8;|i=9;|j=1;"
        "|k=1;|l=1;|m=1;|n=1;",
        Saving::SaveKey());
    // The first text has a character outside the base64 alphabet, the second has five characters
    // where base64 needs a multiple of four, and the third has too few sections.
    for (const std::string& damaged : {std::string("not*base64"), std::string("QUJD="), fourteen}) {
        SCOPED_TRACE(damaged);
        store->SetString(Saving::kStoreKey, damaged);
        // Without this Save the damage would not be sure to reach the file that Restart reopens.
        ASSERT_TRUE(store->Save());
        LogCapture log;
        Restart();
        EXPECT_TRUE(log.Contains("damaged"));
        EXPECT_EQ(Saving::getData(P::player, "gifts"), "4321");
        // The unusable text is copied unchanged under its own key, so the next save can replace
        // the record without losing it.
        EXPECT_EQ(store->GetString(Saving::kDamagedKey), damaged);
        EXPECT_EQ(store->GetString(Saving::kStoreKey), damaged);  // until the next save
    }
    // The record that came from the backup is saved as the main one, and the following start reads
    // it back.
    Saving::saveData(false);
    Restart();
    EXPECT_EQ(Saving::getData(P::player, "gifts"), "4321");
}

// The record's key gone, or spelled in another case (keys are case-sensitive in the store):
// the backup is used, said so, and the next save writes the player's record, not a default.
TEST_F(SavingTest, AMissingRecordFallsBackToTheBackup) {
    Saving::PrepareData();
    Saving::setData(P::player, "gifts", "4321");
    Saving::saveData(false);
    const std::string persisted = store->GetString(Saving::kStoreKey);
    // The first round only deletes the key; the second also stores the good text under another
    // spelling, which must not be picked up.
    for (bool renamed : {false, true}) {
        store->DeleteKey(Saving::kStoreKey);
        if (renamed) store->SetString("PlayerData", persisted);
        ASSERT_TRUE(store->Save());
        LogCapture log;
        Restart();
        EXPECT_TRUE(log.Contains("holds no player record")) << renamed;
        EXPECT_TRUE(log.Contains("using the backup")) << renamed;
        EXPECT_EQ(Saving::getData(P::player, "gifts"), "4321") << renamed;
        // Writes the record and its backup again, so the second round starts from a complete
        // store.
        Saving::saveData(false);
        Restart();
        EXPECT_EQ(Saving::getData(P::player, "gifts"), "4321") << renamed;
    }
}

// Changes that keep the 15 sections (one of them would drop livesBUY) are caught by the
// checksum beside the record, and the previous good record is used.
TEST_F(SavingTest, OneCharacterChangesOfTheStoredRecordAreDetected) {
    Saving::PrepareData();
    Saving::setData(P::player, "gifts", "4321");
    Saving::saveData(false);
    const std::string good = store->GetString(Saving::kStoreKey);
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Every eleventh character is tried, each time on a fresh copy of the good text, so a round
    // contains exactly one changed character.
    for (size_t at = 0; at < good.size(); at += 11) {
        std::string damaged = good;
        // The shift is 1 to 63 places in an alphabet of 64, so the character always changes: an
        // 'A' at position 11 moves 12 places to 'M'. For the padding sign find returns npos,
        // adding 1 wraps it to 0, and the result is a letter of the alphabet, which differs from
        // '='.
        damaged[at] = alphabet[(alphabet.find(good[at]) + 1 + at % 63) % alphabet.size()];
        store->SetString(Saving::kStoreKey, damaged);
        ASSERT_TRUE(store->Save());
        LogCapture log;
        Restart();
        EXPECT_TRUE(log.Contains("checksum does not match")) << at;
        EXPECT_EQ(Saving::getData(P::player, "gifts"), "4321") << at;
        EXPECT_EQ(Saving::getData(P::player, "livesBUY"), "3") << at;
    }
}

// The record is encrypted and stored by hand, without saveData, so there is neither a checksum nor
// a backup file. A missing checksum must not count as damage, or players coming from such builds
// would lose their progress.
TEST_F(SavingTest, RecordsFromBuildsWithoutAChecksumStillLoad) {
    Saving::PrepareData();
    Saving::setData(P::player, "gifts", "77");
    const std::string persisted = D64X::Encrypt(Saving::PlayerRecordText(), Saving::SaveKey());
    store->SetString(Saving::kStoreKey, persisted);
    store->SetString(Saving::kBackupKey, persisted);
    ASSERT_TRUE(store->Save());
    LogCapture log;
    Restart();
    EXPECT_EQ(Saving::getData(P::player, "gifts"), "77");
    EXPECT_FALSE(log.Contains("damaged"));
    store->SetString(Saving::kStoreKey, "@@@@");  // and their backup key is still a fallback
    ASSERT_TRUE(store->Save());
    Restart();
    EXPECT_EQ(Saving::getData(P::player, "gifts"), "77");
}

// A damaged page of the database takes the record with it; the backup file does not share it.
TEST_F(SavingTest, ADamagedDatabaseIsMovedAsideAndTheGameStartsOnTheBackup) {
    Saving::PrepareData();
    Saving::setData(P::player, "gifts", "4321");
    Saving::saveData(false);
    // Closes the store first, so its saves are in the file and nothing rewrites the bytes damaged
    // below.
    store.reset();
    {
        // Opening for both reading and writing keeps the existing contents; opening for output
        // alone would empty the file. The inner block closes the stream, which puts the bytes in
        // the file before Restart.
        std::fstream f(dir / "store.db", std::ios::in | std::ios::out | std::ios::binary);
        // Starts well past the 100-byte header at the front of an SQLite file, so the file still
        // looks like a database and the damage is inside it.
        f.seekp(4096 + 8);
        f << std::string(800, '\x5a');
    }
    LogCapture log;
    Restart();
    EXPECT_TRUE(log.Contains("is damaged"));
    EXPECT_TRUE(log.Contains("using the backup"));
    EXPECT_FALSE(store->movedAside().empty());
    EXPECT_EQ(Saving::getData(P::player, "gifts"), "4321");
}

// When the copy cannot be saved, the log must not claim that it was kept.
TEST_F(SavingTest, ADamagedRecordThatCannotBeKeptAsideIsSaidSo) {
    engine::platform::KeyValueStore memoryOnly;  // never opened: nothing can be saved
    memoryOnly.SetString(Saving::kStoreKey, "@@@@");
    Saving::UseStore(&memoryOnly);
    LogCapture log;
    // Called directly because Restart would reopen the fixture's store and put it in place of this
    // one.
    Saving::preparePlayerData();
    EXPECT_TRUE(log.Contains("could not be kept aside"));
    EXPECT_FALSE(log.Contains("it is kept as"));
    // Saving holds a plain pointer, so it has to leave memoryOnly before that object ends with the
    // test.
    Saving::UseStore(store.get());
}

// The backup must pass the same checksum test as the main record. If both fail, the game starts on
// the default record and the log gives the reason.
TEST_F(SavingTest, ADamagedBackupIsNotUsed) {
    Saving::PrepareData();
    Saving::setData(P::player, "gifts", "4321");
    Saving::saveData(false);
    const std::string backup = *store->LoadBackup();
    // The first case changes the first character, to Y if it already is Z, and leaves the old
    // checksum in place. The second cuts the text at the newline, so no checksum is left.
    const std::pair<std::string, const char*> cases[] = {
        {(backup[0] == 'Z' ? "Y" : "Z") + backup.substr(1), "its checksum does not match"},
        {backup.substr(0, backup.find('\n')), "not a record and its checksum"}};
    for (const auto& [damaged, why] : cases) {
        ASSERT_TRUE(store->SaveBackup(damaged));
        // The main record has to be unusable too, or the backup would not be consulted.
        store->SetString(Saving::kStoreKey, "@@@@");
        ASSERT_TRUE(store->Save());
        LogCapture log;
        Restart();
        EXPECT_TRUE(log.Contains(std::string("no usable backup (") + why)) << why;
        EXPECT_EQ(Saving::PlayerRecordText(), Saving::DefaultPlayerRecord());
    }
}

// Nothing was saved before, so there is no backup of either kind. The default record is used, yet
// the damaged text is still kept aside.
TEST_F(SavingTest, DamagedRecordWithoutBackupFallsBackToTheDefault) {
    store->SetString(Saving::kStoreKey, "@@@@");
    ASSERT_TRUE(store->Save());
    LogCapture log;
    Restart();
    EXPECT_TRUE(log.Contains("no usable backup (there is none)"));
    EXPECT_EQ(Saving::PlayerRecordText(), Saving::DefaultPlayerRecord());
    EXPECT_EQ(store->GetString(Saving::kDamagedKey), "@@@@");
}

// A single Restart has to run all the steps from 4 to 14. The old level digits stay in front and
// are filled up with zeros from 50 to 100.
TEST_F(SavingTest, RecordAtVersion4ReachesVersion14InOnePass) {
    store->SetString(Saving::kStoreKey, D64X::Encrypt(RecordAtVersion4(), Saving::SaveKey()));
    ASSERT_TRUE(store->Save());
    Restart();
    EXPECT_EQ(Saving::getData(P::settings, "dataVer"), "14");
    EXPECT_EQ(Saving::getData(P::lvlStat, "data"), "43" + std::string(98, '0'));
    EXPECT_THAT(Section(P::chests), testing::EndsWith("bonus=2;"));
    // Pairs added by a migration go to the end, so msaa and cntrl stand elsewhere than in a
    // default record. Code must find values by key, not by position.
    EXPECT_EQ(Section(P::settings),
              "gs_log=0;snd=1;msc=1;qlty=2;lang=English;agreeVer=0;dataVer=14;gdpr=00;msaa=0;"
              "cntrl=0;");
    EXPECT_EQ(Section(P::info),
              "2x=0;ads=0;adsIndex=0;intro=2;menu=0;cupTskTime=0;cupNewTsk=n;newSled=0;newAnml=0;"
              "help=00000000;rate=05;helpInfo=11;");
    EXPECT_EQ(Section(P::dayReward), "rewardDay=0;dayLast=0;bonusGems=1;bonusDetails=1;");
    EXPECT_THAT(Section(P::playerStat), testing::EndsWith("credit=0;wins=9;dist=0;"));
    EXPECT_EQ(Section(P::cupStat), "01=001,0,0;");
    // Steps 2, 3, 5, 6, 9 and 10 of the chain; level 3 of detail 8 from 50 is 57.2.
    EXPECT_EQ(Saving::getData(P::player, "lives"), "1");  // step 2 is before version 4
    // Values are recomputed from the stored levels: eq0 at level 1 becomes 3.25,17.33, and the old
    // 20 of eq8 gives way to 57.2.
    EXPECT_EQ(Section(P::equipValues),
              "eq0=3.25,17.33;eq1=1.25,20;eq2=2,15;eq3=1,20;eq4=50,20;eq5=0.5;eq6=10;eq7=50;"
              "eq8=57.2;eq9=0.5;");
    EXPECT_FALSE(store->HasKey(Saving::kBackupKey));  // migrations persist with the next save
}

// An absurd stored level would run the upgrade series two billion times.
TEST_F(SavingTest, TheMigrationClampsEquipmentLevels) {
    // The allowed range is 0 to 20. 4294967295 becomes -1 when cut to 32 bits, and it is expected
    // to end at 0 like "-1", not at 20.
    const std::pair<const char*, const char*> cases[] = {
        {"2000000000", "20"}, {"4294967295", "0"}, {"21", "20"}, {"-1", "0"}};
    for (auto [stored, clamped] : cases) {
        // Nothing is saved in this test, so each PrepareData brings back the default record.
        Saving::PrepareData();
        Saving::setData(P::equipLvls, "eq6", stored);
        Saving::setData(P::settings, "dataVer", "6");
        LogCapture log;
        Saving::RunMigrations();
        EXPECT_EQ(Saving::getData(P::equipLvls, "eq6"), clamped) << stored;
        EXPECT_TRUE(log.Contains("levels are 0 to 20")) << stored;
        EXPECT_EQ(Saving::getData(P::settings, "dataVer"), "14");
    }
    Saving::PrepareData();  // at the last version too, for every detail
    Saving::setData(P::equipLvls, "eq3", "2000000000");
    Saving::RunMigrations();
    EXPECT_EQ(Saving::getData(P::equipLvls, "eq3"), "20");
}

TEST_F(SavingTest, VersionsOutsideTheChainAreLeftAlone) {
    // "04" is not taken for 4: the version has to match as text, and one that the chain does not
    // know leaves the record exactly as it was.
    for (const char* version : {"14", "99", "", "04"}) {
        Saving::PrepareData();
        Saving::setData(P::settings, "dataVer", version);
        const std::string before = Saving::PlayerRecordText();
        Saving::RunMigrations();
        EXPECT_EQ(Saving::PlayerRecordText(), before) << version;
    }
}

// Lives rise from 1 to 3 here, while the record at version 4 keeps its single life, because that
// step lies before version 4.
TEST_F(SavingTest, VersionZeroRunsEveryStep) {
    Saving::PrepareData();
    Saving::setData(P::settings, "dataVer", "0");
    Saving::setData(P::player, "lives", "1");
    Saving::RunMigrations();
    EXPECT_EQ(Saving::getData(P::settings, "dataVer"), "14");
    EXPECT_EQ(Saving::getData(P::player, "lives"), "3");
    EXPECT_EQ(Saving::getData(P::equipValues, "eq8"), "50");
}

TEST_F(SavingTest, UpdateDetailsMatchesTheWorkedValues) {
    Saving::PrepareData();
    struct Case {
        int id;
        const char* init;
        int level;
        const char* value;
    };
    // Gains shrink with the level: from 50 the value rises by 2.5, 2.4 and 2.3 to 57.2. In a pair
    // the second number falls instead, 18 to 17.33 to 16.69. Results have at most two decimals and
    // no trailing zeros.
    const Case cases[] = {
        {0, "3,18", 0, "3,18"},       {0, "3,18", 1, "3.25,17.33"}, {0, "3,18", 2, "3.49,16.69"},
        {0, "3,18", 3, "3.72,16.08"}, {0, "3,18", 20, "6,10"},      {5, "0.5", 0, "0.5"},
        {5, "0.5", 1, "0.63"},        {5, "0.5", 2, "0.75"},        {5, "0.5", 3, "0.86"},
        {5, "0.5", 20, "2"},          {8, "50", 0, "50"},           {8, "50", 1, "52.5"},
        {8, "50", 2, "54.9"},         {8, "50", 3, "57.2"},         {8, "50", 20, "80"},
        {8, "7.5", 0, "7.5"},  // level 0 only resets, even to a value the series never makes
    };
    for (const Case& c : cases) {
        const std::string key = "eq" + std::to_string(c.id);
        Saving::setData(P::equipLvls, key, std::to_string(c.level));
        // Reads the level set just above, starts from the given initial value and writes to
        // equipValues. Starting from the initial value each time keeps repeated calls from adding
        // up.
        Saving::UpdateDetails(c.id, c.init);
        EXPECT_EQ(Saving::getData(P::equipValues, key), c.value) << c.id << " at " << c.level;
    }
}

// The whole name must match: "players" begins with a valid name and still gives no section.
TEST_F(SavingTest, SectionNamesParseIgnoringCase) {
    EXPECT_EQ(Saving::ParsePlayer("playerStat"), P::playerStat);
    EXPECT_EQ(Saving::ParsePlayer("SETTINGS"), P::settings);
    EXPECT_EQ(Saving::ParsePlayer("players"), std::nullopt);
    EXPECT_EQ(Saving::Name(P::equipLvls), "equipLvls");
}

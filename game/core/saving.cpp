/*
 * Keeps the player record, the balance table and the in-game record as texts of key=value pairs
 * and serves reads and writes on them. PrepareData must run first: it fills all three and then
 * brings the player record up to the current data version. From then on getData decodes one
 * section and searches it, while setData decodes, edits and encodes it again. saveData joins the
 * player sections, encrypts them with the save key and queues them with a checksum; the other two
 * are not persisted. The shared State also names the store and cloud in use.
 */
#include "game/core/saving.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/settings.h"
#include "game/core/balance_table.h"
#include "game/core/d64x.h"
#include "game/core/equip_series.h"
#include "game/core/int_parse.h"
#include "game/core/number_format.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>

namespace game::core {

namespace {

using engine::core::log::Error;
using engine::platform::KeyValueStore;
using Sections = std::array<std::string, Saving::kSections>;

// Records stored with a key can only be read with that key: this default must never change.
constexpr std::string_view kDefaultSaveKey = "sN0wDr1ft!42";

// Indexed by the Player enum, and in the order in which the sections are joined in the record.
// ParsePlayer turns an index here straight into a Player, so the two orders must stay the same.
constexpr std::array<std::string_view, Saving::kSections> kPlayerNames = {
    "id",          "player", "playerStat", "equipDetails", "equipLvls",
    "equipValues", "skin",   "sledgeStat", "animStat",     "lvlStat",
    "cupStat",     "chests", "info",       "dayReward",    "settings"};
constexpr std::array<std::string_view, Saving::kSections> kStaticNames = {
    "player",        "cupUnlock",  "equippedUnlock", "staticValues", "itemsCost",
    "shopValues",    "shopPrices", "chestsReward",   "dayReward",    "equipNewVal",
    "equipFinalVal", "typeValues", "cupsValues",     "info",         "pageUnlock"};

// A new record starts at dataVer=14, the number of steps in kMigrations, so no step runs on it.
// Adding a migration means raising that number here and putting the step's outcome into these
// texts.
constexpr std::array<std::string_view, Saving::kSections> kDefaultPlayer = {
    "app_id=0;",
    "gifts=0;gems=30;stars=0;lives=3;livesBUY=3;itemID=nlll;",
    "breakObj=0;giftPck=0;fullEqp=0;animlCnt=1;designer=0;sledCnt=1;fly=0;credit=0;wins=0;"
    "dist=0;",
    "eq0=0;eq1=0;eq2=0;eq3=0;eq4=0;eq5=0;eq6=0;eq7=0;eq8=0;eq9=0;",
    "eq0=0;eq1=0;eq2=0;eq3=0;eq4=0;eq5=0;eq6=0;eq7=0;eq8=0;eq9=0;",
    "eq0=3,18;eq1=1.25,20;eq2=2,15;eq3=1,20;eq4=50,20;eq5=0.5;eq6=10;eq7=50;eq8=50;eq9=0.5;",
    "sledgeID=0;animalID=0;sledgeSkins=000000000000;animalSkins=0000000;",
    "00=2000000;01=0000000;02=0000000;03=0000000;04=0000000;05=0000000;06=0000000;"
    "07=0000000;08=0000000;09=0000000;10=0000000;11=0000000;",
    "00=20000;01=00000;02=000000;03=0000000;04=00000;05=0000;06=00000;",
    "data="
    "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "000000000000;",
    "01=001,0,0;",
    "00=n;01=n;02=n;free=0;bonus=0;",
    "2x=0;ads=0;adsIndex=0;intro=0;menu=0;cupTskTime=0;cupNewTsk=n;newSled=0;newAnml=0;"
    "help=00000000;helpInfo=00;rate=05;",
    "rewardDay=0;dayLast=0;bonusGems=1;bonusDetails=1;",
    "gs_log=0;snd=1;msc=1;msaa=0;qlty=2;cntrl=0;lang=English;agreeVer=0;dataVer=14;gdpr=00;"};

// Set only replaces pairs that exist, so a new in-game value needs its pair here before setData
// can write it.
constexpr std::string_view kDefaultIngame =
    "gameData=01;gifts=0;bonus=0;startPos=0;result=0;rest=0;lvl=00000;cup=01;plMenu=0;"
    "equip=0;upd=0;skin=0;freeCh=0;";

// The sections and ingameData are held in the form D64X::Encode gives them. The two pointers are
// borrowed: nothing here deletes what they point to.
struct State {
    Sections playerData;
    Sections staticData;
    std::string ingameData;
    bool playerLoaded = false;  // saveData never writes a record that was not loaded
    KeyValueStore* store = nullptr;
    CloudSave* cloud = nullptr;
};

State& S() {
    static State state;
    // Registered once, on first use. The reset also drops the pointers given to UseStore and
    // UseCloud, after which Store() answers the main store again.
    static const bool registered = [] {
        engine::core::Engine::OnReset([] { state = State(); });
        return true;
    }();
    (void)registered;
    return state;
}

KeyValueStore& Store() {
    return S().store ? *S().store : KeyValueStore::Main();
}

char Fold(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Start of the first case-insensitive occurrence of "key=" anywhere in the section; records
// are laid out so that this is the key's own pair.
size_t FindPair(std::string_view section, std::string_view key) {
    const size_t length = key.size() + 1;
    // The bound includes the '=', so section[at + i] below stays in range even when the whole key
    // has matched.
    for (size_t at = 0; at + length <= section.size(); ++at) {
        size_t i = 0;
        while (i < key.size() && Fold(section[at + i]) == Fold(key[i])) ++i;
        // The '=' test keeps a key from matching a longer one that begins with it: "lives" does
        // not stop at "livesBUY=3".
        if (i == key.size() && section[at + i] == '=') return at;
    }
    return std::string_view::npos;
}

std::optional<std::string> ReadValue(std::string_view section, std::string_view key) {
    const size_t at = FindPair(section, key);
    if (at == std::string_view::npos) return std::nullopt;
    const size_t begin = at + key.size() + 1;
    const size_t end = section.find(';', begin);
    // A last pair without ';' runs to the end of the section.
    return std::string(section.substr(begin, end == std::string_view::npos ? end : end - begin));
}

// Replaces every exact occurrence of the old pair text by key=value, the key as spelled here.
bool WriteValue(std::string& section, std::string_view key, std::string_view value) {
    const size_t at = FindPair(section, key);
    if (at == std::string::npos) return false;
    const size_t end = section.find(';', at);
    // The old pair always holds at least its '=', so it is never empty and the loop below moves
    // forward with every hit.
    const std::string old = section.substr(at, end == std::string::npos ? end : end - at);
    const std::string pair = std::string(key) + '=' + std::string(value);
    std::string out;
    size_t from = 0;
    for (size_t hit; (hit = section.find(old, from)) != std::string::npos; from = hit + old.size())
        out.append(section, from, hit - from).append(pair);
    out.append(section, from, std::string::npos);
    section = std::move(out);
    return true;
}

bool IsKey(std::string_view key) {
    if (key.empty()) return false;
    for (char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_'))
            return false;
    return true;
}

// These three characters separate pairs, keys and sections; one of them inside a value would
// change how the record is cut up when read again.
bool IsValue(std::string_view value) {
    return value.find_first_of(";=|") == value.npos;
}

std::optional<Sections> Split(std::string_view text) {
    Sections sections;
    size_t count = 0;
    size_t from = 0;
    for (;;) {
        const size_t bar = text.find('|', from);
        // Checked before the store below, so a 16th section is refused instead of written past the
        // array. A trailing '|' counts as one more, empty section.
        if (count == sections.size()) return std::nullopt;
        sections[count++] = std::string(text.substr(from, bar == text.npos ? bar : bar - from));
        if (bar == text.npos) break;
        from = bar + 1;
    }
    if (count != sections.size()) return std::nullopt;
    return sections;
}

// FNV-1a, 64 bits, as 16 hex digits: any change of one byte changes it.
std::string Checksum(std::string_view persisted) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : persisted) h = (h ^ c) * 1099511628211ull;
    return fmt::format("{:016x}", h);
}

std::optional<std::string> StoredChecksum(const KeyValueStore& store) {
    if (!store.HasKey(Saving::kChecksumKey)) return std::nullopt;  // written before checksums
    return store.GetString(Saving::kChecksumKey);
}

// The persisted form back to sections; why names the damage when there is one.
std::optional<Sections> Unpack(std::string_view persisted, const std::optional<std::string>& sum,
                               std::string& why) {
    // The sum covers the Base64 text as stored, so damage shows before anything is decoded.
    // Without a sum this test is skipped and only the form is checked.
    if (sum && *sum != Checksum(persisted)) {
        why = "its checksum does not match";
        return std::nullopt;
    }
    const auto text = Saving::DecodeStored(persisted, why);
    return text ? Split(*text) : std::nullopt;
}

// The backup file: the persisted record and its checksum, a line each.
std::optional<Sections> UnpackBackup(std::string_view file, std::string& why) {
    const size_t end = file.find('\n');
    // Both lines must end in a newline, as saveData writes them; a file cut off earlier is
    // refused. Base64 contains no newline, so the first one ends the record.
    const size_t sumEnd = end == file.npos ? end : file.find('\n', end + 1);
    if (sumEnd == file.npos) {
        why = "not a record and its checksum";
        return std::nullopt;
    }
    return Unpack(file.substr(0, end), std::string(file.substr(end + 1, sumEnd - end - 1)), why);
}

void Scramble(Sections& into, const Sections& plain) {
    // Sections are encoded one by one, so a read or write has to decode only the section it needs.
    for (size_t i = 0; i < plain.size(); ++i) into[i] = D64X::Encode(plain[i]);
}

void Use(const Sections& sections) {
    Scramble(S().playerData, sections);
    // From here on saveData is allowed to overwrite the stored record.
    S().playerLoaded = true;
}

void KeepDamaged(KeyValueStore& store, const std::string& persisted, const std::string& why) {
    // The damaged text goes under a key of its own, because the next saveData replaces what is
    // under kStoreKey.
    store.SetString(Saving::kDamagedKey, persisted);
    if (store.Save())
        Error("Saving: the stored player record is damaged ({}); it is kept as \"{}\"", why,
              Saving::kDamagedKey);
    else
        Error("Saving: the stored player record is damaged ({}) and could not be kept aside", why);
}

std::string Get(const std::string& scrambled, std::string_view key, std::string_view where) {
    auto value = ReadValue(D64X::Decode(scrambled), key);
    if (!value) {
        Error("Saving: no key \"{}\" in {}", key, where);
        // Callers get an empty text for a missing key, which intParse and ParseFloat both read as
        // 0.
        return {};
    }
    return *value;
}

void Set(std::string& scrambled, std::string_view key, std::string_view value,
         std::string_view where) {
    if (!IsKey(key) || !IsValue(value)) {
        Error(
            "Saving: refused to write key \"{}\" in {}: keys are letters, digits and '_', "
            "values hold no ';', '=' or '|'",
            key, where);
        return;
    }
    std::string section = D64X::Decode(scrambled);
    // Writing never creates a key; new pairs come in through addData.
    if (!WriteValue(section, key, value)) {
        Error("Saving: no key \"{}\" in {}", key, where);
        return;
    }
    scrambled = D64X::Encode(section);
}

std::string& Slot(Saving::Player section) {
    return S().playerData[size_t(section)];
}

// R of the equipment series: two decimals, trailing zeros dropped, read back as a number.
float R(float x) {
    return NumberFormat::ParseFloat(NumberFormat::GetUpgradeValue(x));
}

// Applies `levels` steps of the series of total change `total` to base, each sum rounded.
float Advance(float base, float total, float mul, int levels, float sign) {
    // Each sum is rounded before the next step, so base is always a value the record can hold.
    // With base 10, total 100, mul 10 and sign 1, two levels give 20 and then 29.42.
    for (int level = 0; level < levels; ++level)
        base = R(base + sign * EquipSeries::Step(total, mul, level));
    return base;
}

std::pair<std::string_view, std::string_view> SplitComma(std::string_view text) {
    const size_t comma = text.find(',');
    // A text without a comma has an empty second part. Both parts are views, so the text must
    // outlive them.
    if (comma == text.npos) return {text, {}};
    return {text.substr(0, comma), text.substr(comma + 1)};
}

using P = Saving::Player;

// Step i takes a record from data version i to i + 1.
const std::array<std::function<void()>, 14> kMigrations = {
    [] {},
    [] {},
    [] {
        Saving::setData(P::player, "lives", "3");
        Saving::setData(P::player, "livesBUY", "3");
    },
    [] { Saving::UpdateDetails(8, "20"); },
    [] {
        Saving::setData(P::lvlStat, "data",
                        Saving::getData(P::lvlStat, "data") + std::string(50, '0'));
        Saving::addData(P::chests, "bonus=2");
    },
    [] {
        Saving::UpdateDetails(0, "3,18");
        Saving::UpdateDetails(2, "2,15");
        Saving::UpdateDetails(4, "50,20");
        Saving::UpdateDetails(7, "50");
    },
    [] {
        Saving::addData(P::settings, "msaa=0");
        Saving::setData(P::info, "menu", "0");
        Saving::UpdateDetails(6, "10");
    },
    // The tutorial hints re-read info.helpInfo when they are created, which is after the store
    // is prepared, so this step needs no call into them.
    [] {
        Saving::addData(P::info, "helpInfo=11");
        Saving::UpdateDetails(8, "40");
    },
    [] { Saving::addData(P::dayReward, "bonusGems=1"); },
    [] {
        Saving::UpdateDetails(8, "50");
        Saving::addData(P::dayReward, "bonusDetails=1");
    },
    [] { Saving::UpdateDetails(1, "1.25,20"); },
    [] { Saving::addData(P::settings, "cntrl=0"); },
    [] {
        // The new wins count starts from the stars the player already has.
        Saving::addData(P::playerStat, "wins=" + Saving::getData(P::player, "stars"));
        Saving::setData(P::info, "cupTskTime", "0");
    },
    [] {
        Saving::setData(P::cupStat, "01", "001,0,0");
        Saving::addData(P::playerStat, "dist=0");
    },
};

}  // namespace

// The migrations come last because they edit the loaded player record and, through UpdateDetails,
// read the balance table.
void Saving::PrepareData() {
    prepareIngameData();
    preparePlayerData();
    prepareStaticData();  // before the chain: UpdateDetails reads it
    RunMigrations();
}

void Saving::prepareIngameData() {
    S().ingameData = D64X::Encode(kDefaultIngame);
}

void Saving::preparePlayerData() {
    KeyValueStore& store = Store();
    const bool stored = store.HasKey(kStoreKey);
    if (stored) {
        const std::string persisted = store.GetString(kStoreKey);
        std::string why;
        // An intact stored record ends the search, and the backup is not even opened. A damaged
        // one is first set aside, then the code falls through to the backup.
        if (auto sections = Unpack(persisted, StoredChecksum(store), why)) {
            Use(*sections);
            return;
        }
        KeepDamaged(store, persisted, why);
    }
    auto backup = store.LoadBackup();
    // The backup under a store key counts only when there is no backup file; it carries no
    // checksum.
    const bool legacy = !backup && store.HasKey(kBackupKey);
    // Only when there is no record and no backup of either kind is this a new player. In the other
    // cases the default record is the last resort and is logged as an error.
    if (!stored && !backup && !legacy) {
        LoadPlayerRecord(DefaultPlayerRecord());  // a new player
        return;
    }
    if (!stored) Error("Saving: the store holds no player record; looking for the backup");
    std::string why = "there is none";
    std::optional<Sections> sections;
    if (backup)
        sections = UnpackBackup(*backup, why);
    else if (legacy)
        sections = Unpack(store.GetString(kBackupKey), std::nullopt, why);
    if (sections) {
        engine::core::log::Warn("Saving: using the backup of the last save");
        Use(*sections);
        return;
    }
    Error("Saving: no usable backup ({}); starting from the default record", why);
    LoadPlayerRecord(DefaultPlayerRecord());
}

void Saving::prepareStaticData() {
    auto sections = Split(BalanceTable::Text());
    Scramble(S().staticData, *sections);  // the built-in text has 15 sections (tested)
}

std::string Saving::getData(Static section, std::string_view key) {
    return Get(S().staticData[size_t(section)], key, kStaticNames[size_t(section)]);
}

std::string Saving::getData(Player section, std::string_view key) {
    return Get(Slot(section), key, Name(section));
}

std::string Saving::getData(std::string_view key) {
    return Get(S().ingameData, key, "ingame");
}

void Saving::setData(Player section, std::string_view key, std::string_view value) {
    Set(Slot(section), key, value, Name(section));
}

void Saving::setData(std::string_view key, std::string_view value) {
    Set(S().ingameData, key, value, "ingame");
}

void Saving::addData(Player section, std::string_view pair) {
    const size_t eq = pair.find('=');
    // The value part may not hold ';' or '=', so the pair is passed without its closing ';', which
    // is added below.
    if (eq == pair.npos || !IsKey(pair.substr(0, eq)) || !IsValue(pair.substr(eq + 1))) {
        Error("Saving: refused to add \"{}\" to {}: not a key=value pair", pair, Name(section));
        return;
    }
    std::string text = D64X::Decode(Slot(section));
    // The text is appended as it is, so the section must already end in ';'. A key that exists is
    // not replaced: reads find the first pair, and the added one stays hidden behind it.
    text.append(pair).append(";");
    Slot(section) = D64X::Encode(text);
}

bool Saving::hasData(Player section, std::string_view key) {
    return FindPair(D64X::Decode(Slot(section)), key) != std::string_view::npos;
}

bool Saving::saveData(bool cloudSave) {
    if (!S().playerLoaded) {
        Error("Saving: no player record is loaded; nothing saved");
        return false;
    }
    // The same string is hashed, stored and sent to the backup; a sum taken from the plain text
    // would fail the test in Unpack.
    const std::string persisted = D64X::Encrypt(PlayerRecordText(), SaveKey());
    const std::string sum = Checksum(persisted);
    KeyValueStore& store = Store();
    store.SetString(kStoreKey, persisted);
    store.SetString(kChecksumKey, sum);
    store.DeleteKey(kBackupKey);  // the backup lives in its own file now
    if (!store.isOpen() || store.readOnly()) return store.Save();  // says why it cannot
    // A failed commit was logged by the store and keeps the previous record.
    store.QueueSave(persisted + '\n' + sum + '\n', [](bool saved) {
        if (saved) engine::core::log::Info("GAME HAS BEEN SAVED");
    });
    if (cloudSave && S().cloud && S().cloud->IsSignedIn()) S().cloud->OpenForWrite();
    return true;
}

bool Saving::Flush() {
    return Store().Flush();
}

int Saving::DetailLevel(int id) {
    const std::string key = "eq" + std::to_string(id);
    const int stored = intParse::ParseFast(getData(Player::equipLvls, key));
    // The fast parser can yield a negative number from odd text, so both ends are clamped. The
    // corrected level is written back, which makes this read a possible write.
    const int level = std::clamp(stored, 0, kMaxDetailLevel);
    if (level != stored) {
        Error("Saving: detail {} stood at level {}; levels are 0 to {}, so it is now {}", id,
              stored, kMaxDetailLevel, level);
        setData(Player::equipLvls, key, std::to_string(level));
    }
    return level;
}

void Saving::UpdateDetails(int id, std::string_view init_value) {
    if (id < 0 || id > 9) {
        Error("Saving: UpdateDetails of unknown detail {}", id);
        return;
    }
    const std::string key = "eq" + std::to_string(id);
    // Written first, so that a detail at level 0 simply keeps the initial value.
    setData(Player::equipValues, key, init_value);
    const int level = DetailLevel(id);
    if (level == 0) return;

    // Details 0 to 4 hold two numbers, as in "3,18": upgrades raise the first and lower the
    // second. The rest hold only the rising one.
    const bool twoParts = id <= 4;
    const auto [first, second] = SplitComma(init_value);
    // Kept in a named string because SplitComma returns views into it.
    const std::string change = getData(Static::equipNewVal, key);
    const auto [change1, change2] = SplitComma(change);
    const float mul = NumberFormat::ParseFloat(getData(Static::staticValues, "equipMul"));
    const float b = Advance(NumberFormat::ParseFloat(first), NumberFormat::ParseFloat(change1), mul,
                            level, 1.0f);

    std::string value;
    // The top level takes its value from the balance table as it stands, not from the rounded sums
    // of the series.
    if (level == kMaxDetailLevel) {
        value = getData(Static::equipFinalVal, key);
    } else if (twoParts) {
        const float c = Advance(NumberFormat::ParseFloat(second), NumberFormat::ParseFloat(change2),
                                mul, level, -1.0f);
        value = NumberFormat::GetUpgradeValue(b) + "," + NumberFormat::GetUpgradeValue(c);
    } else {
        value = NumberFormat::GetUpgradeValue(b);
    }
    setData(Player::equipValues, key, value);
}

void Saving::RunMigrations() {
    for (int id = 0; id <= 9; ++id) DetailLevel(id);  // an edited record may hold any number
    const std::string start = getData(Player::settings, "dataVer");
    for (size_t from = 0; from < kMigrations.size(); ++from) {
        // The version is read again in each pass, so one loop runs the whole chain: a record at 11
        // skips steps 0 to 10, then runs 11, 12 and 13 and ends at 14. The comparison is by text,
        // so a version matching no step leaves the record alone.
        if (getData(Player::settings, "dataVer") != std::to_string(from)) continue;
        kMigrations[from]();
        // Raised only after the step has run. The changes stay in memory until the next saveData.
        setData(Player::settings, "dataVer", std::to_string(from + 1));
    }
    const std::string end = getData(Player::settings, "dataVer");
    if (end != start) engine::core::log::Info("Saving: record data version {} -> {}", start, end);
}

std::string Saving::PlayerRecordText() {
    std::string text;
    for (size_t i = 0; i < S().playerData.size(); ++i) {
        if (i > 0) text += '|';
        // Joined in enum order, so LoadPlayerRecord can split the text back into the same
        // sections.
        text += D64X::Decode(S().playerData[i]);
    }
    return text;
}

bool Saving::LoadPlayerRecord(std::string_view text) {
    auto sections = Split(text);
    // A text that does not split leaves the loaded record untouched. Migrations are not run here.
    if (!sections) {
        Error("Saving: a player record has 15 sections joined by '|'; this one does not");
        return false;
    }
    Use(*sections);
    return true;
}

std::string Saving::DefaultPlayerRecord() {
    std::string text;
    for (size_t i = 0; i < kDefaultPlayer.size(); ++i) {
        if (i > 0) text += '|';
        text += kDefaultPlayer[i];
    }
    return text;
}

std::string Saving::StoredPlayerData() {
    return Store().GetString(kStoreKey);
}

std::optional<std::string> Saving::DecodeStored(std::string_view persisted, std::string& why) {
    auto text = D64X::Decrypt(persisted, SaveKey());
    if (!text) {
        why = "not Base64";
        return std::nullopt;
    }
    // A text decrypted with the wrong key still counts as Base64, so the number of sections is
    // what can give it away.
    if (!Split(*text)) {
        why = "not 15 sections";
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> Saving::RecordValue(std::string_view record, Player section,
                                               std::string_view key) {
    // Reads any plain record text without touching the loaded one, and answers nothing, unlogged,
    // when the text or the key does not fit.
    const auto sections = Split(record);
    if (!sections) return std::nullopt;
    return ReadValue((*sections)[size_t(section)], key);
}

std::string Saving::SaveKey() {
    // Read anew on each call, so a record saved under one setting is readable only while that
    // setting stays the same.
    std::string key =
        engine::platform::Settings::GetString(kSaveKeySetting, std::string(kDefaultSaveKey));
    if (key.empty()) {
        Error("Saving: the \"{}\" setting is empty; using the built-in save key", kSaveKeySetting);
        key = kDefaultSaveKey;
    }
    return key;
}

void Saving::UseStore(KeyValueStore* store) {
    // Null goes back to the main store. The caller keeps ownership, and the store must outlive its
    // use here.
    S().store = store;
}

void Saving::UseCloud(CloudSave* cloud) {
    S().cloud = cloud;
}

std::string_view Saving::Name(Player section) {
    return kPlayerNames[size_t(section)];
}

std::optional<Saving::Player> Saving::ParsePlayer(std::string_view name) {
    for (size_t i = 0; i < kPlayerNames.size(); ++i) {
        const std::string_view candidate = kPlayerNames[i];
        // Equal lengths are required before the loop, which indexes both names with one counter.
        // Only ASCII letters are folded.
        if (candidate.size() != name.size()) continue;
        bool same = true;
        for (size_t c = 0; c < name.size() && same; ++c) same = Fold(candidate[c]) == Fold(name[c]);
        if (same) return Player(i);
    }
    return std::nullopt;
}

}  // namespace game::core

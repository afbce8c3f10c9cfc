#pragma once
// Saving: the record store. Three records of `key=value;` sections: the player record (15
// sections, persisted under "playerData" as Encrypt(text, save key)), the balance table (15
// read-only sections, built in) and the in-game record (one section, memory only). Sections
// stay scrambled in memory (D64X); every read decodes one section, every write re-encodes it.
// Only saveData touches the persistent store. Main thread only.
//
// Rules kept beyond the plain format: a lookup of a key the section lacks logs an error (a read
// answers ""; a write changes nothing); a value holding ';', '=' or '|' is refused, since it
// would break the record on the next load. Every saveData stores the record with its checksum
// ("playerDataSum", which older builds ignore) and then the same pair in the store's backup
// file. A stored record whose checksum does not match, that is not Base64 or that does not
// split into 15 sections is kept aside under "playerDataDamaged"; a damaged or missing one is
// replaced by the backup (or, from older builds, "playerDataBackup"), and only when that is
// damaged too, or there is none at all (a new player), by the default record.
#include <optional>
#include <string>
#include <string_view>

namespace engine::platform {
class KeyValueStore;
}

namespace game::core {

// The game-services side of saveData(true). The services component implements it; until one
// is attached a cloud save does nothing.
class CloudSave {
  public:
    virtual ~CloudSave() = default;
    virtual bool IsSignedIn() const = 0;
    // Sets the cloud status to "write" and opens the cloud saved game, which then uploads the
    // stored playerData string.
    virtual void OpenForWrite() = 0;
};

class Saving {
  public:
    enum class Player {
        id,
        player,
        playerStat,
        equipDetails,
        equipLvls,
        equipValues,
        skin,
        sledgeStat,
        animStat,
        lvlStat,
        cupStat,
        chests,
        info,
        dayReward,
        settings
    };
    enum class Static {
        player,
        cupUnlock,
        equippedUnlock,
        staticValues,
        itemsCost,
        shopValues,
        shopPrices,
        chestsReward,
        dayReward,
        equipNewVal,
        equipFinalVal,
        typeValues,
        cupsValues,
        info,
        pageUnlock
    };
    static constexpr int kSections = 15;
    static constexpr const char* kStoreKey = "playerData";
    static constexpr const char* kBackupKey = "playerDataBackup";
    static constexpr const char* kDamagedKey = "playerDataDamaged";
    static constexpr const char* kChecksumKey = "playerDataSum";
    static constexpr int kMaxDetailLevel = 20;  // equipment levels run 0 to this
    static constexpr const char* kSaveKeySetting = "saveKey";

    // In this order: prepareIngameData, preparePlayerData, prepareStaticData, migrations.
    static void PrepareData();
    static void prepareIngameData();
    static void preparePlayerData();
    static void prepareStaticData();

    static std::string getData(Static section, std::string_view key);
    static std::string getData(Player section, std::string_view key);
    static std::string getData(std::string_view key);  // in-game record
    static void setData(Player section, std::string_view key, std::string_view value);
    static void setData(std::string_view key, std::string_view value);  // in-game record
    // Appends "key=value;" without looking for an existing pair (pair given without the ';').
    static void addData(Player section, std::string_view pair);
    static bool hasData(Player section, std::string_view key);

    // Hands the record to the store's writer and returns at once; "GAME HAS BEEN SAVED" is
    // logged once it is on the disk, and a failed commit keeps the previous record (logged).
    // False, with why, when nothing could be queued (no record loaded, no writable store).
    static bool saveData(bool cloudSave);
    // Waits until the saves handed over are on the disk; false when the last one failed. The
    // game flushes before a scene change and at exit; Flush is for whoever must know.
    static bool Flush();
    // The upgrade level of detail id (0 to 9); a stored level outside 0 to kMaxDetailLevel is
    // brought into that range, logged and written back.
    static int DetailLevel(int id);
    // Sets detail id's value to init_value and recomputes it for the detail's upgrade level.
    static void UpdateDetails(int id, std::string_view init_value);
    // Brings every detail level into range, then runs the data-version chain up to version 14
    // in one pass, in memory.
    static void RunMigrations();

    // The player record as one text (sections joined by '|'), and its replacement by such a
    // text; false (logged, record unchanged) when it does not split into 15 sections.
    static std::string PlayerRecordText();
    static bool LoadPlayerRecord(std::string_view text);
    static std::string DefaultPlayerRecord();
    // The player record as the store holds it (the persisted playerData string; "" before the
    // first save), and such a string from elsewhere back to the record text: nothing, with why,
    // when it is not Base64 or does not split into 15 sections.
    static std::string StoredPlayerData();
    static std::optional<std::string> DecodeStored(std::string_view persisted, std::string& why);
    // A key's value in a record text that is not the loaded one; nothing when it has none.
    static std::optional<std::string> RecordValue(std::string_view record, Player section,
                                                  std::string_view key);

    static std::string SaveKey();  // the build setting; never logged
    // The persistent store to use (the game's main store when null) and the cloud side.
    static void UseStore(engine::platform::KeyValueStore* store);
    static void UseCloud(CloudSave* cloud);

    static std::string_view Name(Player section);
    static std::optional<Player> ParsePlayer(std::string_view name);  // ignoring case
};

}  // namespace game::core

// The player record from the store: the decoder (Base64, the save key, the checksum, the 15
// sections) and the data-version migrations, first with the input as the stored text, then with
// the input as the record inside it, as sledge-record and an edited store would hand it over.
#include "engine/platform/key_value_store.h"
#include "fuzz/fuzz_support.h"
#include "game/core/d64x.h"
#include "game/core/saving.h"

using game::core::Saving;

namespace {

void LoadAndMigrate(const std::string& persisted, bool withChecksum, const std::string& sum) {
    engine::platform::KeyValueStore store;  // never opened: nothing reaches a disk
    store.SetString(Saving::kStoreKey, persisted);
    if (withChecksum) store.SetString(Saving::kChecksumKey, sum);
    Saving::UseStore(&store);
    Saving::preparePlayerData();
    Saving::RunMigrations();
    Saving::getData(Saving::Player::equipValues, "eq0");
    Saving::PlayerRecordText();
    Saving::UseStore(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        fuzz::QuietLog();
        Saving::prepareStaticData();  // read-only: once is enough
        return true;
    }();
    (void)ready;
    const std::string text = fuzz::Text(data, size);
    LoadAndMigrate(text, size % 2 == 1, text.substr(0, 16));
    LoadAndMigrate(game::core::D64X::Encrypt(text, Saving::SaveKey()), false, "");
    return 0;
}

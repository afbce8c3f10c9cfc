#pragma once
// A clean engine plus a real key-value store file in a fresh folder, used by Saving.
#include "engine/platform/key_value_store.h"
#include "engine/platform/settings.h"
#include "game/core/saving.h"
#include "tests/support/engine_test.h"

#include <filesystem>
#include <memory>
#include <random>

namespace game_core_test {

class SavingTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = std::filesystem::temp_directory_path() /
              ("sledge-record-test-" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(dir);
        Reopen();
    }
    void TearDown() override {
        game::core::Saving::UseStore(nullptr);
        store.reset();
        engine::platform::Settings::Reset();
        std::filesystem::remove_all(dir);
        EngineTest::TearDown();
    }
    // Like a new process on the same data folder: a fresh store object on the same file.
    void Reopen() {
        store.reset();  // the old process ends first, its queued saves written
        store = std::make_unique<engine::platform::KeyValueStore>();
        ASSERT_TRUE(store->Open((dir / "store.db").string()));
        game::core::Saving::UseStore(store.get());
    }
    void Restart() {
        engine::core::Engine::Reset();
        Reopen();
        game::core::Saving::PrepareData();
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::platform::KeyValueStore> store;
};

}  // namespace game_core_test

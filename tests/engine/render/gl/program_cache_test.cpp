// Linked programs kept on disk between runs: a kept program is loaded instead of compiled and
// draws the same; a damaged, stale or refused file is compiled again, said in the log, and
// written anew; without a folder nothing is written.
#include "engine/core/core.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/gpu.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "tests/engine/render/gl/render_test.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace engine::render;
using engine::core::GameObject;
using engine::core::LogCapture;
using engine::core::LogLevel;
using render_test::Pixel;

class ProgramCacheTest : public render_test::RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        folder_ = fs::temp_directory_path() /
                  ("sledge-programs-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
    }
    void TearDown() override {
        gpu::SetProgramCache({});
        fs::remove_all(folder_);
        RenderTest::TearDown();
    }
    // A fresh engine (no program in memory) drawing a red box with the unlit shader; whether
    // it reached the screen.
    bool DrawsRedBox() {
        engine::core::Engine::Reset();
        RenderTest::SetUp();
        auto* cam = GameObject::Create("camera")->AddComponent<Camera>();
        cam->clearFlags = ClearFlags::SolidColor;
        cam->backgroundColor = {0, 0, 0, 1};
        MeshBuilder b;
        b.AddBox({0, 0, 0}, glm::vec3(1), glm::vec4(1));
        GameObject* box = GameObject::Create("box");
        box->transform().SetPosition({0, 0, 10});
        box->AddComponent<MeshRenderer>(
            b.Build(), std::make_shared<Material>(ShaderKind::Unlit, glm::vec4(1, 0, 0, 1)));
        const glm::vec3 c = Pixel(DrawFrames(1), 640, 360);
        return c.r > 0.95f && c.g < 0.05f && c.b < 0.05f;
    }
    fs::path File() const { return folder_ / "unlit.bin"; }
    std::string Read() const {
        std::ifstream in(File(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void Write(const std::string& bytes) const {
        std::ofstream(File(), std::ios::binary | std::ios::trunc) << bytes;
    }
    static bool Warned(const LogCapture& log) {
        for (const auto& e : log.Entries())
            if (e.level >= LogLevel::Warning) return true;
        return false;
    }
    fs::path folder_;
};

// Guards against a kept program that is compiled again anyway (its file rewritten on every
// run), one that draws differently once loaded, and files written where no folder was given.
TEST_F(ProgramCacheTest, AKeptProgramIsLoadedAndDrawsTheSame) {
    ASSERT_TRUE(DrawsRedBox());
    EXPECT_FALSE(fs::exists(folder_)) << "no folder given, nothing kept";

    gpu::SetProgramCache(folder_);
    ASSERT_TRUE(DrawsRedBox());
    ASSERT_TRUE(fs::exists(File()));
    const auto written = fs::last_write_time(File());
    const std::string kept = Read();

    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    LogCapture log;
    EXPECT_TRUE(DrawsRedBox()) << "drawn by the loaded program";
    EXPECT_FALSE(Warned(log));
    EXPECT_EQ(fs::last_write_time(File()), written) << "loaded, not compiled and written again";
    EXPECT_EQ(Read(), kept);
}

// Guards against a damaged, stale or refused file that breaks drawing, goes unmentioned, or
// is kept as it is, to fail again on every run.
TEST_F(ProgramCacheTest, AFileThatCannotServeIsCompiledAgainAndWrittenAnew) {
    gpu::SetProgramCache(folder_);
    ASSERT_TRUE(DrawsRedBox());
    const std::string good = Read();
    ASSERT_GT(good.size(), 64u);
    // The file's header: magic, version, stamp (bytes 8 to 15), format, length; the data after.
    auto flipped = [&](size_t from, size_t to) {
        std::string bytes = good;
        for (size_t i = from; i < to && i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(~bytes[i]);
        return bytes;
    };
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"empty", "", "is damaged"},
        {"foreign bytes", std::string(200, '\xab'), "is damaged"},
        {"cut short", good.substr(0, good.size() / 2), "is cut short"},
        {"another text or driver", flipped(8, 16), "changed; compiling it again"},
        {"data the driver refuses", flipped(40, good.size()), "refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.bytes);
        LogCapture log;
        EXPECT_TRUE(DrawsRedBox());
        EXPECT_TRUE(log.Contains(c.message));
        EXPECT_TRUE(log.Contains("unlit"));
        EXPECT_EQ(Read().size(), good.size()) << "written anew";
        log.Clear();
        EXPECT_TRUE(DrawsRedBox());
        EXPECT_FALSE(log.Contains("compiling")) << "and loaded from then on";
    }
}

}  // namespace

// sledge-record as a script meets it: exit 0 only when what was asked happened.
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <csignal>

using testing_support::FreshFolder;
using testing_support::RunProcess;
namespace fs = std::filesystem;

namespace {

class SledgeRecord : public ::testing::Test {
  protected:
    void SetUp() override { dir = FreshFolder("sledge-record"); }
    void TearDown() override { fs::remove_all(dir); }
    testing_support::ProcessResult Run(std::vector<std::string> args, const std::string& input = "",
                                       bool smallDisk = false) {
        args.insert(args.begin(), {SLEDGE_RECORD_BIN, "--store", dir.string()});
        return RunProcess(args, input, smallDisk ? LimitFiles : std::function<void()>());
    }
    // Files stop growing at 4 KiB, as on a disk that is full.
    static void LimitFiles() {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    fs::path dir;
};

TEST_F(SledgeRecord, ChangesToAStoreThatCannotBeWrittenFail) {
    ASSERT_EQ(Run({"set", "player", "gems", "44"}).code, 0);
    const std::string record = Run({"get", "player", "gems"}).out;
    ASSERT_EQ(record, "44\n");
    const std::string plain = RunProcess({SLEDGE_RECORD_BIN, "default"}).out;
    struct Case {
        std::vector<std::string> args;
        std::string input;
    };
    for (const Case& c : {Case{{"set", "player", "gems", "55"}, ""}, Case{{"migrate"}, ""},
                          Case{{"encode"}, plain}}) {
        const auto result = Run(c.args, c.input, true);
        EXPECT_EQ(result.code, 1) << c.args[0] << ": " << result.err;
        EXPECT_NE(result.err.find("sledge-record: the record was not saved"), std::string::npos)
            << result.err;
        EXPECT_EQ(result.out, "") << c.args[0];
        EXPECT_EQ(Run({"get", "player", "gems"}).out, "44\n") << c.args[0];
    }
}

TEST_F(SledgeRecord, BadInputIsRefusedWithOneLine) {
    const std::vector<std::vector<std::string>> cases = {{"set", "nosection", "gems", "1"},
                                                         {"set", "player", "nokey", "1"},
                                                         {"set", "player", "gems", "1;x"}};
    for (const auto& args : cases) {
        const auto result = Run(args);
        EXPECT_EQ(result.code, 2) << args[1];
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
}

}  // namespace

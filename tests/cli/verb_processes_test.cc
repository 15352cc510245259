// The verbs as zelvo runs them, beside other processes: an import while
// applications add data, and watch telling of the changes of others.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/data_folder.h"
#include "engine/data_store.h"
#include "tests/support/child_process.h"
#include "tests/support/environment.h"
#include "tests/support/store_bytes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_platform.h"

namespace zelvo {
namespace {

using testing::ChildOptions;
using testing::ChildOutcome;

class VerbProcessesTest : public ::testing::Test {
 protected:
  VerbProcessesTest() {
    testing::SetVariable("ZELVO_COMMON_APPDATA", base_.path());
    testing::UnsetVariable("XDG_RUNTIME_DIR");
    platform_.app_data = base_.path();
  }

  static ChildOutcome Host(std::vector<std::string> arguments, const ChildOptions& options = {}) {
    arguments.insert(arguments.begin(), ZELVO_CLI_PATH);
    return testing::RunChild(arguments, options);
  }

  std::string StorePath(const char* name) const {
    return base_.Path(std::string("Orvane Systems/Zelvo/") + name);
  }

  testing::TempFolder base_;
  testing::TestPlatform platform_;
};

TEST_F(VerbProcessesTest, HelpListsTheVerbsAndAUsageErrorExitsTwo) {
  const ChildOutcome help = Host({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  for (const char* verb :
       {"list", "get", "profile", "export", "import", "check", "recover", "watch"}) {
    EXPECT_NE(help.output.find(std::string("\n  ") + verb + " "), std::string::npos) << verb;
  }
  const ChildOutcome missing_key = Host({"get"});
  EXPECT_EQ(missing_key.exit_code, 2);
  EXPECT_EQ(missing_key.output, "");
  EXPECT_NE(missing_key.errors.find("Usage: zelvo get [--json|-0] [--exact] KEY"),
            std::string::npos);

  // The ways people ask for help, and a verb mistyped, which the library
  // never sees (it would answer "Unknown command", result 37).
  for (const std::vector<std::string>& asked : {std::vector<std::string>{"help"}, {"-h"}}) {
    EXPECT_EQ(Host(asked).output, help.output) << asked[0];
  }
  const ChildOutcome verb_help = Host({"help", "import"});
  EXPECT_EQ(verb_help.exit_code, 0);
  EXPECT_NE(verb_help.output.find("Usage: zelvo import"), std::string::npos);
  const struct {
    std::vector<std::string> words;
    const char* told;  // the whole first line on standard error
  } mistyped[] = {
      {{"lsit"}, "zelvo: unknown verb lsit; did you mean list?"},
      {{"exprot", "x.json"}, "zelvo: unknown verb exprot; did you mean export?"},
      {{"frobnicate"}, "zelvo: unknown verb frobnicate"},
      {{"help", "chek"}, "zelvo: unknown verb chek; did you mean check?"},
  };
  for (const auto& row : mistyped) {
    const ChildOutcome outcome = Host(row.words);
    EXPECT_EQ(outcome.exit_code, 2) << row.words[0];
    const std::string first_line = outcome.errors.substr(0, outcome.errors.find_first_of("\r\n"));
    EXPECT_EQ(first_line, row.told);
  }
  // A command word in small letters is still a command.
  EXPECT_EQ(Host({"getdata", "datakey=none"}).exit_code, 32);
}

// Scripts: comments and blank lines run nothing, a failure is told with its
// line, --stop-on-error ends there; a tool that is not found is told with
// where it was looked for.
TEST_F(VerbProcessesTest, BatchLinesAndAMissingToolAreTold) {
  ChildOptions options;
  options.input = "# setup\n\nADDDATA,datakey=k,datastring=v\nNOSUCH,\nGETDATA,datakey=k\n";
  const ChildOutcome all = Host({"-"}, options);
  EXPECT_EQ(all.exit_code, 1);
  EXPECT_NE(all.errors.find("line 4: NOSUCH: result 37"), std::string::npos) << all.errors;
  EXPECT_NE(all.output.find("0\tv"), std::string::npos) << all.output;
  const ChildOutcome stopped = Host({"--stop-on-error", "-"}, options);
  EXPECT_EQ(stopped.exit_code, 1);
  EXPECT_EQ(stopped.output.find("0\tv"), std::string::npos) << stopped.output;

#ifndef _WIN32  // the Windows build puts its tool beside the host
  testing::SetVariable("ZELVO_COMMON_FILES", base_.Path("no-tool-here"));
  const ChildOutcome tool = Host({"INFODISPLAY"});
  testing::UnsetVariable("ZELVO_COMMON_FILES");
  EXPECT_EQ(tool.exit_code, 45);
  EXPECT_NE(tool.errors.find("ZelvoTool is not in "), std::string::npos) << tool.errors;
  EXPECT_NE(tool.errors.find("no-tool-here"), std::string::npos) << tool.errors;
#endif
}

// A reader creates not even a base folder that is missing: it names the one
// it tried. The first change makes it, as the library does.
TEST_F(VerbProcessesTest, AReaderLeavesAMissingBaseFolderMissing) {
  const std::string fresh = base_.Path("fresh");
  ChildOptions options;
  options.environment = {"ZELVO_COMMON_APPDATA=" + fresh};
  const ChildOutcome listed = Host({"list"}, options);
  EXPECT_EQ(listed.exit_code, 3);
  EXPECT_NE(listed.errors.find("fresh"), std::string::npos) << listed.errors;
  EXPECT_FALSE(std::filesystem::exists(fresh));
  EXPECT_EQ(Host({"add", "k", "v"}, options).exit_code, 0);
  EXPECT_EQ(Host({"list"}, options).output, "K\n");
}

#ifndef _WIN32
// Stored text that would steer a terminal (escape sequences, C1 controls, a
// bidirectional override) reaches one escaped: from command mode, from
// batch mode and from the monitor. A script reading a pipe gets the bytes.
TEST_F(VerbProcessesTest, StoredTextReachesATerminalEscaped) {
  const std::string steering[] = {"\x1B]0;owned\x07", "\x1B[2J",
                                  "\xC2\x9B"
                                  "31m",
                                  "\xE2\x80\xAE"
                                  "txt.exe"};
  const std::string escaped[] = {"\\u001B]0;owned\\u0007", "\\u001B[2J", "\\u009B31m",
                                 "\\u202Etxt.exe"};
  std::string values;
  for (const std::string& value : steering) values += value + '\0';
  ChildOptions input;
  input.input = values;
  ASSERT_EQ(Host({"add", "-0", "k", "--from", "-"}, input).exit_code, 0);

  const std::filesystem::path runtime = base_.Path("run");
  std::filesystem::create_directories(runtime);
  ChildOptions monitored;
  monitored.environment = {"XDG_RUNTIME_DIR=" + runtime.string()};
  testing::LiveChild monitor({ZELVO_MONITOR_PATH}, monitored);
  const std::filesystem::path socket = runtime / "Zelvo5 Debugging Tool";
  for (int i = 0; i < 500 && !std::filesystem::exists(socket); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(std::filesystem::exists(socket));

  ChildOptions on_terminal = monitored;
  on_terminal.output_on_terminal = true;
  const std::vector<std::string> command = {"GETDATA", "datakey=\"k\""};
  const std::string shown = Host(command, on_terminal).output;
  on_terminal.input = "# the same in a batch\nGETDATA,datakey=\"k\"\n";
  const std::string batch = Host({"-"}, on_terminal).output;
  const std::string piped = Host(command).output;
  const std::optional<std::string> echoed = monitor.ReadLine(5000);
  ASSERT_TRUE(echoed.has_value());
  for (size_t i = 0; i < std::size(steering); ++i) {
    SCOPED_TRACE(escaped[i]);
    for (const std::string* output : {&shown, &batch, &*echoed}) {
      EXPECT_EQ(output->find(steering[i]), std::string::npos) << *output;
      EXPECT_NE(output->find(escaped[i]), std::string::npos) << *output;
    }
    EXPECT_NE(piped.find(steering[i]), std::string::npos);
  }
}
#endif

TEST_F(VerbProcessesTest, AnImportAndApplicationsAddingDataLoseNothing) {
  constexpr int kImported = 3000;
  constexpr int kAdded = 100;
  std::string document = R"({"format": "zelvo-export", "version": 1, "data": [)";
  for (int i = 0; i < kImported; ++i) {
    document += (i == 0 ? "" : ",") + std::string(R"({"key": "IMPORTED", "values": ["v)") +
                std::to_string(i) + "\"]}";
  }
  document += "]}";
  ChildOptions import;
  import.input = document;
  ChildOptions adds;
  for (int i = 0; i < kAdded; ++i) {
    adds.input += "ADDDATA,datakey=\"ADDED\",datastring=\"a" + std::to_string(i) + "\"\n";
  }
  std::thread importer([&] { EXPECT_EQ(Host({"import"}, import).exit_code, 0); });
  const ChildOutcome added = Host({"-"}, adds);
  importer.join();
  EXPECT_EQ(added.exit_code, 0) << added.output;

  DataFolder folder(&platform_);
  DataStore store(&platform_, &folder);
  ASSERT_EQ(store.Load(), 0);
  EXPECT_EQ(store.Find(u"IMPORTED").ValueCount(), size_t{kImported});
  EXPECT_EQ(store.Find(u"ADDED").ValueCount(), size_t{kAdded});
}

TEST_F(VerbProcessesTest, WatchTellsOfTheChangesOfOthersWithinASecond) {
  ChildOptions watching;
  watching.errors_too = true;
  watching.stoppable = true;
  testing::LiveChild watch({ZELVO_CLI_PATH, "watch"}, watching);
  const std::optional<std::string> ready = watch.ReadLine(30000);
  ASSERT_TRUE(ready.has_value());
  ASSERT_NE(ready->find("zelvo watch: watching"), std::string::npos) << *ready;

  std::string garbage = "ZDF2 no more a store";
  const struct {
    std::vector<std::string> change;  // a command of the host, or none
    std::vector<std::string> lines;
  } steps[] = {
      {{"ADDDATA", "datakey=\"Recent\",datastring=\"a.prj\""},
       {"data.zd2\tkey added\tRECENT", "data.zd2\tvalue added\tRECENT\ta.prj"}},
      {{"DELDATA", "datakey=\"Recent\",datastring=\"a.prj\""},
       {"data.zd2\tvalue removed\tRECENT\ta.prj", "data.zd2\tkey removed\tRECENT"}},
      {{"UPDATEUSER", "firstname=\"Ann\""},
       {"user.zu2\tprofile created", "user.zu2\tfield changed\tfirstname\t\tAnn"}},
      {{"DELUSER", ""}, {"user.zu2\tprofile deleted"}},
      {{}, {"data.zd2\tdamaged\t21\tCannot read from Zelvo file\t4"}},
  };
  for (const auto& step : steps) {
    if (step.change.empty()) {
      // Put in place whole, so that the watch never reads it half written;
      // on Windows, again while the watch is reading the file it replaces,
      // as the library's saves do.
      testing::WriteFileBytes(StorePath("garbage"), garbage);
      std::error_code error;
      for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::rename(StorePath("garbage"), StorePath("data.zd2"), error);
        if (!error) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      ASSERT_FALSE(error) << error.message();
    } else {
      ASSERT_EQ(Host(step.change).exit_code, 0) << step.change[0];
    }
    for (const std::string& expected : step.lines) {
      EXPECT_EQ(watch.ReadLine(1000).value_or("(nothing within a second)"), expected);
    }
  }
  watch.Stop();
  EXPECT_EQ(watch.Wait(), 0);
}

}  // namespace
}  // namespace zelvo

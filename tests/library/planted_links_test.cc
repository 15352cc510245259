// Links that another user plants in the shared folders, met through the real
// library (the command-line host) as root would meet them: none is followed,
// and nothing outside the data folder is created, opened to others, written
// or deleted.
#include <acl/libacl.h>
#include <gtest/gtest.h>
#include <sys/acl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <tuple>

#include "engine/data_folder.h"
#include "tests/support/child_process.h"
#include "tests/support/store_bytes.h"
#include "tests/support/temp_folder.h"

namespace zelvo {
namespace {

namespace fs = std::filesystem;
using testing::ChildOptions;
using testing::ReadFileBytes;
using testing::RunChild;
using testing::WriteFileBytes;

// Everything a planted link could have changed about a file or folder.
struct Snapshot {
  mode_t mode = 0;
  uid_t owner = 0;
  std::string access_list;
  std::string default_list;
  std::string content;  // a file's bytes, or a folder's names

  bool operator==(const Snapshot&) const = default;
  friend void PrintTo(const Snapshot& s, std::ostream* os) {
    *os << std::oct << s.mode << std::dec << " uid " << s.owner << " [" << s.access_list << "] ["
        << s.default_list << "] " << ::testing::PrintToString(s.content);
  }
};

std::string AccessListText(const std::string& path, acl_type_t type) {
  acl_t acl = acl_get_file(path.c_str(), type);
  if (acl == nullptr) return "";
  char* text = acl_to_any_text(acl, nullptr, ',', 0);
  std::string result = text != nullptr ? text : "";
  acl_free(text);
  acl_free(acl);
  return result;
}

Snapshot Take(const std::string& path) {
  Snapshot snapshot;
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0) return snapshot;
  snapshot.mode = info.st_mode & 07777;
  snapshot.owner = info.st_uid;
  snapshot.access_list = AccessListText(path, ACL_TYPE_ACCESS);
  if (S_ISDIR(info.st_mode)) {
    snapshot.default_list = AccessListText(path, ACL_TYPE_DEFAULT);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) snapshot.content += name + "\n";
  } else {
    snapshot.content = ReadFileBytes(path);
  }
  return snapshot;
}

class PlantedLinksTest : public ::testing::Test {
 protected:
  PlantedLinksTest() {
    ::setenv("ZELVO_COMMON_APPDATA", base_.path().c_str(), 1);
    ::unsetenv("XDG_RUNTIME_DIR");
    // The victim: a folder of the user running the commands (root, in the
    // test run), with a file only that user may use.
    victim_ = elsewhere_.path() + "/victim";
    fs::create_directory(victim_);
    ::chmod(victim_.c_str(), 0700);
    WriteFileBytes(Secret(), "secret");
    ::chmod(Secret().c_str(), 0600);
  }

  std::string Company() const { return base_.path() + "/Orvane Systems"; }
  std::string Folder() const { return Company() + "/Zelvo/"; }
  std::string Secret() const { return victim_ + "/secret"; }
  testing::ChildOutcome Host(const std::string& command, const std::string& parameters = "",
                             const ChildOptions& options = {}) {
    return RunChild({ZELVO_CLI_PATH, command, parameters}, options);
  }
  // The victim as it is now.
  std::pair<Snapshot, Snapshot> Victim() const { return {Take(victim_), Take(Secret())}; }

  // A data folder that is a link: every command that uses a store is
  // refused as for a file that cannot be opened, and REBUILD keeps memory.
  void ExpectUnusable() {
    const std::pair<std::string, std::string> commands[] = {
        {"ADDDATA", "datakey=k,datastring=v"},
        {"DELDATA", "datakey=k,datastring=v"},
        {"GETDATA", "datakey=k"},
        {"UPDATEUSER", "firstname=Eve"},
        {"GETVALUE", "valname=UFNM"},
        {"DELUSER", ""},
    };
    for (const auto& [command, parameters] : commands) {
      const testing::ChildOutcome outcome = Host(command, parameters);
      EXPECT_EQ(outcome.exit_code, 20) << command;
      EXPECT_EQ(outcome.output, "") << command;
    }
    EXPECT_EQ(Host("REBUILD").exit_code, 0);
  }

  testing::TempFolder base_;
  testing::TempFolder elsewhere_;
  std::string victim_;
};

TEST_F(PlantedLinksTest, DataFolderThatIsALinkIsNeverUsed) {
  fs::create_directory(Company());
  ASSERT_EQ(::chmod(Company().c_str(), 01777), 0);
  ASSERT_EQ(::symlink(victim_.c_str(), (Company() + "/Zelvo").c_str()), 0);
  const auto before = Victim();
  ExpectUnusable();
  EXPECT_EQ(Victim(), before);
}

// In a base folder that others may write, a link in place of the company
// folder is refused too; in one that only root may write, an administrator's
// link (the store on another disk) is followed.
TEST_F(PlantedLinksTest, CompanyFolderLinkIsFollowedOnlyWhereOnlyItsOwnerCouldMakeIt) {
  ASSERT_EQ(::symlink(victim_.c_str(), Company().c_str()), 0);
  ASSERT_EQ(::chmod(base_.path().c_str(), 01777), 0);
  const auto before = Victim();
  ExpectUnusable();
  EXPECT_EQ(Victim(), before);

  ASSERT_EQ(::chmod(base_.path().c_str(), 0755), 0);
  const std::string disk = elsewhere_.path() + "/disk";
  fs::create_directory(disk);
  ASSERT_EQ(::unlink(Company().c_str()), 0);
  ASSERT_EQ(::symlink(disk.c_str(), Company().c_str()), 0);
  EXPECT_EQ(Host("ADDDATA", "datakey=k,datastring=v").exit_code, 0);
  EXPECT_TRUE(fs::is_regular_file(disk + "/Zelvo/data.zd2"));
  EXPECT_EQ(Host("GETDATA", "datakey=k").output, "v\n");
}

// Store files, the marker and a second name of a file elsewhere, planted in
// the data folder before the access pass runs: the pass opens only the
// store's own files, saves replace the links themselves, and a pipe in place
// of a store file is not waited for.
TEST_F(PlantedLinksTest, PlantedEntriesOfTheDataFolderAreNeverFollowed) {
  ASSERT_EQ(Host("REBUILD").exit_code, 0);
  ASSERT_EQ(::unlink((Folder() + kAccessMarkerFileName).c_str()), 0);
  for (const char* name : {kDataStoreFileName, kUserProfileFileName}) {
    ASSERT_EQ(::symlink(Secret().c_str(), (Folder() + name).c_str()), 0);
  }
  ASSERT_EQ(::link(Secret().c_str(), (Folder() + "second-name").c_str()), 0);
  const auto before = Victim();

  EXPECT_EQ(Host("REBUILD").exit_code, 0);  // the access pass
  EXPECT_EQ(Host("ADDDATA", "datakey=k,datastring=v").exit_code, 0);
  EXPECT_EQ(Host("UPDATEUSER", "firstname=Ann").exit_code, 0);
  EXPECT_EQ(Host("GETDATA", "datakey=k").output, "v\n");
  EXPECT_EQ(Victim(), before);
  for (const char* name : {kDataStoreFileName, kUserProfileFileName}) {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Folder() + name))) << name;
  }

  // The marker as a link: left alone, the file it names untouched.
  ASSERT_EQ(::unlink((Folder() + kAccessMarkerFileName).c_str()), 0);
  ASSERT_EQ(::symlink(Secret().c_str(), (Folder() + kAccessMarkerFileName).c_str()), 0);
  EXPECT_EQ(Host("REBUILD").exit_code, 0);
  EXPECT_EQ(Host("ADDDATA", "datakey=k,datastring=w").exit_code, 0);
  EXPECT_EQ(Victim(), before);

  ASSERT_EQ(::unlink((Folder() + kDataStoreFileName).c_str()), 0);
  ASSERT_EQ(::mkfifo((Folder() + kDataStoreFileName).c_str(), 0666), 0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Host("GETDATA", "datakey=k").exit_code, 32);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// A store moved through a link is followed only along folders that only
// root or this user can change: where a group may write a folder on the way,
// a member of it can redirect the link anywhere, so the store is not used
// (both for the company and for the data folder). A store moved along a
// trusted path is used, and keeps the access its mover gave it.
TEST_F(PlantedLinksTest, MovedStoreIsFollowedOnlyAlongATrustedPath) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  ASSERT_EQ(::chmod(base_.path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod(elsewhere_.path().c_str(), 0755), 0);
  // A disk a group shares, and a member of that group.
  const std::string team = elsewhere_.path() + "/team";
  fs::create_directory(team);
  ASSERT_EQ(::chown(team.c_str(), 0, 65534), 0);
  ASSERT_EQ(::chmod(team.c_str(), 0775), 0);
  ChildOptions member;
  member.user = 65534;
  const auto before = Victim();

  ASSERT_EQ(::symlink((team + "/Orvane").c_str(), Company().c_str()), 0);
  ASSERT_EQ(RunChild({"/bin/ln", "-s", victim_, team + "/Orvane"}, member).exit_code, 0);
  ExpectUnusable();
  EXPECT_EQ(Victim(), before);

  ASSERT_EQ(::unlink(Company().c_str()), 0);
  fs::create_directory(Company());
  ASSERT_EQ(::chmod(Company().c_str(), 0755), 0);
  ASSERT_EQ(::symlink((team + "/Zelvo").c_str(), (Company() + "/Zelvo").c_str()), 0);
  ASSERT_EQ(RunChild({"/bin/ln", "-s", victim_, team + "/Zelvo"}, member).exit_code, 0);
  ExpectUnusable();
  EXPECT_EQ(Victim(), before);

  ASSERT_EQ(::unlink((team + "/Zelvo").c_str()), 0);
  ASSERT_EQ(::chmod(team.c_str(), 0755), 0);
  fs::create_directory(team + "/Zelvo");
  ASSERT_EQ(::chmod((team + "/Zelvo").c_str(), 0750), 0);
  const Snapshot moved = Take(team + "/Zelvo");
  EXPECT_EQ(Host("ADDDATA", "datakey=k,datastring=v").exit_code, 0);
  EXPECT_EQ(Host("GETDATA", "datakey=k").output, "v\n");
  const Snapshot after = Take(team + "/Zelvo");
  EXPECT_EQ(std::tie(after.mode, after.access_list, after.default_list),
            std::tie(moved.mode, moved.access_list, moved.default_list));
  EXPECT_FALSE(fs::exists(team + "/Zelvo/" + kAccessMarkerFileName));
}

// Store files larger than a store can be (sparse: they take no disk) are
// neither read whole nor copied nor replaced: memory and disk stay small,
// check tells why, recover refuses them.
TEST_F(PlantedLinksTest, HugeSparseStoreFilesAreNeitherReadNorCopied) {
  ASSERT_EQ(Host("ADDDATA", "datakey=k,datastring=v").exit_code, 0);
  const std::string copy = Folder() + "data.zd2.damaged-20260101T000000Z";
  for (const std::string& path : {Folder() + kDataStoreFileName, copy}) {
    ASSERT_EQ(::truncate(path.c_str(), 0), ::access(path.c_str(), F_OK) == 0 ? 0 : -1);
    WriteFileBytes(path, "ZDF2");
    ASSERT_EQ(::truncate(path.c_str(), off_t{1} << 30), 0);
  }
  EXPECT_EQ(Host("ADDDATA", "datakey=k,datastring=w").exit_code, 24);
  EXPECT_EQ(Host("GETDATA", "datakey=k").exit_code, 24);
  const testing::ChildOutcome checked = RunChild({ZELVO_CLI_PATH, "check"});
  EXPECT_EQ(checked.exit_code, 3);
  EXPECT_NE(checked.output.find("data.zd2: unreadable: it is larger than 256 MiB"),
            std::string::npos)
      << checked.output;
  for (const std::vector<std::string>& recover :
       {std::vector<std::string>{"recover"}, std::vector<std::string>{"recover", copy},
        std::vector<std::string>{"recover", "--dry-run", copy}}) {
    std::vector<std::string> argv = {ZELVO_CLI_PATH};
    argv.insert(argv.end(), recover.begin(), recover.end());
    const testing::ChildOutcome recovered = RunChild(argv);
    EXPECT_EQ(recovered.exit_code, 3) << recovered.errors;
    EXPECT_NE(recovered.errors.find("larger than 256 MiB"), std::string::npos) << recovered.errors;
  }
  EXPECT_EQ(fs::file_size(Folder() + kDataStoreFileName), uint64_t{1} << 30);
  uint64_t allocated = 0;
  for (const auto& entry : fs::directory_iterator(Folder())) {
    struct stat info;
    ASSERT_EQ(::lstat(entry.path().c_str(), &info), 0);
    allocated += static_cast<uint64_t>(info.st_blocks) * 512;
  }
  EXPECT_LT(allocated, uint64_t{4} << 20);
  struct rusage usage;
  ASSERT_EQ(::getrusage(RUSAGE_CHILDREN, &usage), 0);
  EXPECT_LT(usage.ru_maxrss, 64 * 1024) << "kB at most, in the largest command";
}

// A second name of another file (where the system lets users make one)
// named as the store file or as a kept copy: never read, copied, merged or
// replaced; the commands are refused as for a file that cannot be read.
TEST_F(PlantedLinksTest, SecondNamesOfAnotherFileAreNeverRead) {
  ASSERT_EQ(Host("ADDDATA", "datakey=k,datastring=v").exit_code, 0);
  ASSERT_EQ(::unlink((Folder() + kDataStoreFileName).c_str()), 0);
  const std::string copy = Folder() + "data.zd2.damaged-20260101T000000Z";
  for (const std::string& path : {Folder() + kDataStoreFileName, copy}) {
    ASSERT_EQ(::link(Secret().c_str(), path.c_str()), 0);
  }
  const auto before = Victim();
  EXPECT_EQ(Host("ADDDATA", "datakey=k,datastring=w").exit_code, 20);
  EXPECT_EQ(Host("DELDATA", "datakey=k,datastring=v").exit_code, 20);
  const testing::ChildOutcome checked = RunChild({ZELVO_CLI_PATH, "check"});
  EXPECT_EQ(checked.exit_code, 3);
  EXPECT_NE(checked.output.find("more than one name"), std::string::npos) << checked.output;
  for (const std::vector<std::string>& argv :
       {std::vector<std::string>{ZELVO_CLI_PATH, "recover"},
        std::vector<std::string>{ZELVO_CLI_PATH, "recover", copy}}) {
    const testing::ChildOutcome recovered = RunChild(argv);
    EXPECT_EQ(recovered.exit_code, 3) << recovered.output;
    EXPECT_NE(recovered.errors.find("more than one name"), std::string::npos) << recovered.errors;
  }
  EXPECT_EQ(Victim(), before);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(Folder()))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"data.zd2", "data.zd2.damaged-20260101T000000Z",
                                             kAccessMarkerFileName}));
}

// A file name that is no UTF-8 reaches a person and a script escaped.
TEST_F(PlantedLinksTest, NamesThatAreNoTextAreEscaped) {
  ASSERT_EQ(Host("REBUILD").exit_code, 0);
  WriteFileBytes(Folder() + "data.zd2.damaged-\xff\x1b[2J", "planted");
  const testing::ChildOutcome json = Host("check", "--json");
  EXPECT_EQ(json.exit_code, 0) << json.errors;
  EXPECT_NE(json.output.find(R"("file": "data.zd2.damaged-\\xFF\\u001B[2J")"), std::string::npos)
      << json.output;
  const testing::ChildOutcome text = RunChild({ZELVO_CLI_PATH, "check"});
  EXPECT_NE(text.output.find("data.zd2.damaged-\\xFF\\u001B[2J"), std::string::npos) << text.output;
}

TEST_F(PlantedLinksTest, CompanyFolderKeepsTheDataFolderOutOfOtherUsersReach) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  ASSERT_EQ(::chmod(base_.path().c_str(), 0755), 0);
  ASSERT_EQ(Host("REBUILD").exit_code, 0);
  struct stat info;
  ASSERT_EQ(::stat(Company().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 01777u);
  ChildOptions nobody;
  nobody.user = 65534;
  EXPECT_NE(RunChild({"/bin/mv", Folder(), Company() + "/Moved"}, nobody).exit_code, 0);
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(Folder())));
}

}  // namespace
}  // namespace zelvo

// What the engine asks of the platform, on the machine's own platform.
#include "engine/platform/platform.h"

#include <gtest/gtest.h>

#include "tests/support/environment.h"
#include "tests/support/opened_folder.h"
#include "tests/support/temp_folder.h"

namespace zelvo {
namespace {

TEST(PlatformTest, BaseFolderThatCannotBeCreatedIsNotResolvable) {
  testing::TempFolder base;
  testing::SetVariable("ZELVO_COMMON_APPDATA", base.Path("missing/deeper"));
  std::string folder;
  EXPECT_FALSE(Platform::Default()->CommonAppDataFolder(&folder, true));
  testing::SetVariable("ZELVO_COMMON_APPDATA", base.Path("new"));
  // A reader makes nothing, not even the base folder.
  EXPECT_FALSE(Platform::Default()->CommonAppDataFolder(&folder, false));
  EXPECT_EQ(folder, base.Path("new"));
  EXPECT_TRUE(Platform::Default()->CommonAppDataFolder(&folder, true));
  EXPECT_EQ(folder, base.Path("new"));
  testing::UnsetVariable("ZELVO_COMMON_APPDATA");
}

TEST(PlatformTest, FolderLockIsExclusiveAndBounded) {
  testing::TempFolder temp;
  Platform* platform = Platform::Default();
  const auto folder = testing::OpenedFolder(temp.path());
  auto held = platform->LockFolder(*folder, 100);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(platform->LockFolder(*folder, 50), nullptr);
  held.reset();
  EXPECT_NE(platform->LockFolder(*folder, 50), nullptr);
}

}  // namespace
}  // namespace zelvo

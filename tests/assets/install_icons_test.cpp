// The icon set's install step with the registry out of reach: it records why, and runs npm once per lock file.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/asset_recipes.h"
#include "support/temp_folder.h"

namespace {

using test_support::CommandResult;
using test_support::Quoted;
using testing::HasSubstr;
using testing::StartsWith;

const std::filesystem::path kSource = std::filesystem::path(STAIRWISE_TOOLS_FOR_TESTS).parent_path();

class IconSetInstall : public testing::Test {
 protected:
  // The step as the build runs it, with npm pointed at a closed port and an empty cache.
  CommandResult Install(const std::string& npm) const {
    return test_support::RunCommand(
        fmt::format("npm_config_registry=http://127.0.0.1:9 npm_config_cache={} {} -DSOURCE_DIR={} -DDEST_DIR={} "
                    "-DNPM={} -P {}",
                    Quoted(folder.Path() / "cache"), Quoted(STAIRWISE_CMAKE_FOR_TESTS), Quoted(kSource / "tools/art"),
                    Quoted(Destination()), Quoted(npm), Quoted(kSource / "cmake/install_icons.cmake")));
  }
  std::filesystem::path Destination() const { return folder.Path() / "icons"; }
  std::string Stamp() const {
    std::ifstream in(Destination() / "icons.stamp");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  test_support::TempFolder folder{"icon-install"};
};

TEST_F(IconSetInstall, AnUnreachableRegistryIsRecordedWithItsReasonAndNotTriedAgainForTheSameLockFile) {
  const CommandResult first = Install(STAIRWISE_NPM_FOR_TESTS);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_THAT(Stamp(), StartsWith("unavailable: npm ci failed"));
  EXPECT_TRUE(std::filesystem::exists(Destination() / "npm.log"));
  EXPECT_FALSE(std::filesystem::exists(Destination() / "node_modules/@iconify-json"));

  // Another build tree of the checkout: the outcome stands, npm (here one that cannot start) is not run.
  const std::string recorded = Stamp();
  const CommandResult again = Install((folder.Path() / "no-npm").string());
  ASSERT_EQ(again.exitCode, 0) << again.output;
  EXPECT_EQ(Stamp(), recorded);

  // A stamp of another lock file is stale: the step runs npm again.
  std::ofstream(Destination() / "icons.stamp") << "installed\nlock 0000\n";
  const CommandResult stale = Install((folder.Path() / "no-npm").string());
  ASSERT_EQ(stale.exitCode, 0) << stale.output;
  EXPECT_THAT(Stamp(), StartsWith("unavailable: npm ci failed"));
  EXPECT_THAT(Stamp(), HasSubstr("lock "));
  EXPECT_THAT(Stamp(), testing::Not(HasSubstr("lock 0000")));
}

}  // namespace

// `stairwise edit` from the command line: what it says when it cannot open the editor.
#include <algorithm>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/temp_folder.h"

namespace {

using test_support::ChangedEnvironment;
using test_support::ChildProcess;

// One run of the command: the words put after `edit`, the exit code it must end with and a
// fragment of what it must say. The fragment is looked up as a substring, so the message may have
// more around it.
struct EditCase {
  const char* name;
  std::vector<std::string> arguments;
  int exitCode;
  const char* says;
};

class EditCommand : public testing::TestWithParam<EditCase> {};

TEST_P(EditCommand, ExitsWithItsCodeAndOneLineSayingWhy) {
  test_support::TempFolder folder{"edit-command"};
  std::vector<std::string> arguments{STAIRWISE_EXECUTABLE, "edit"};
  arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  arguments.insert(arguments.end(), {"--data", (folder.Path() / "data").string()});
  // The display variables are taken out of the child's environment; otherwise NoDisplay would
  // depend on the desktop the tests run on.
  ChildProcess editor(arguments, ChangedEnvironment({}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}),
                      folder.Path());
  EXPECT_EQ(editor.Wait(30.0), GetParam().exitCode);
  const std::string errors = editor.Errors();
  EXPECT_NE(errors.find(GetParam().says), std::string::npos) << errors;
  EXPECT_EQ(editor.Output(), "");
}

// Code 2 goes with a missing mod name and a missing display, code 1 with a name that is no
// editable mod. GoogleTest builds the test's name from `name`, so it must stay alphanumeric and
// unique.
INSTANTIATE_TEST_SUITE_P(Cases, EditCommand,
                         testing::Values(EditCase{"NoMod", {}, 2, "edit takes one mod name"},
                                         EditCase{"UnknownMod", {"NoSuchMod"}, 1, "no asset root has this mod folder"},
                                         EditCase{"SharedMod", {"Common"}, 1, "is the shared mod under every tower"},
                                         EditCase{"NoDisplay", {"Base"}, 2, "no display to open the editor window on"}),
                         [](const testing::TestParamInfo<EditCase>& param) { return param.param.name; });

}  // namespace

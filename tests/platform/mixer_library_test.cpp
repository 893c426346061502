// Tests of loading the mixer library when sound starts: the system's file, and a file that is not there.
#include "platform/mixer_library.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using platform::MixerLibrary;

TEST(MixerLibraryTest, TheSystemsLibraryLoadsWithEveryFunction) {
  std::string problem;
  const MixerLibrary* mixer = MixerLibrary::Get(problem);
  ASSERT_NE(mixer, nullptr) << problem;
  EXPECT_EQ(MixerLibrary::Get(problem), mixer);  // loaded once
  EXPECT_NE(mixer->OpenAudio, nullptr);
  EXPECT_NE(mixer->PlayChannelTimed, nullptr);
  EXPECT_NE(mixer->ResumeMusic, nullptr);
  // A function of the table answers as the library does.
  EXPECT_EQ(mixer->PlayingMusic(), 0);
}

TEST(MixerLibraryTest, AFileThatIsNotThereLeavesTheTableEmptyAndSaysWhich) {
  MixerLibrary table;
  std::string problem;
#ifdef STAIRWISE_MIXER_LINKED
  GTEST_SKIP() << "the mixer is linked in this build";
#endif
  EXPECT_FALSE(MixerLibrary::LoadFrom({"libno-such-mixer.so.9"}, table, problem));
  EXPECT_THAT(problem, testing::HasSubstr("libno-such-mixer.so.9"));
  EXPECT_EQ(table.OpenAudio, nullptr);
  EXPECT_FALSE(MixerLibrary::LoadFrom({}, table, problem));
}

}  // namespace

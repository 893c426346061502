// Story scenes: the size, line spacing and alignment given to a story's texts that set none.
#pragma once

#include "platform/scene_loader.h"

namespace stairwise {

// A story is read from a mod's own file, where a text may leave out its look; the text
// component's own defaults (14 points, lines one font size apart) are far too small for a
// screen of story.
constexpr int kStoryFontSize = 26;
constexpr float kStoryLineSpacing = 1.3f;
constexpr const char* kStoryAlignment = "MiddleCenter";

// A copy of the story whose Text components lacking "fontSize", "lineSpacing" or "alignment"
// have the story's defaults; everything else as it was.
platform::ObjectTemplate WithStoryTextDefaults(const platform::ObjectTemplate& story);

}  // namespace stairwise

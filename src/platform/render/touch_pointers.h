// Small pointer ids for the fingers touching the screen, so that each finger keeps one id from
// its touch to its release and no finger shares an id with the mouse (0) or with another finger.
#pragma once

#include <cstdint>
#include <map>

namespace platform {

class TouchPointers {
 public:
  // The id of a finger that touches the screen: the smallest id from 1 up that no finger holds.
  int Down(std::int64_t finger);
  // The id of a finger that moves; a finger not seen touching (its touch began outside the
  // screen) gets an id as if it touched now.
  int Moved(std::int64_t finger);
  // The id of a finger that leaves the screen; the id is free again afterwards.
  int Up(std::int64_t finger);

 private:
  std::map<std::int64_t, int> ids_;
};

}  // namespace platform

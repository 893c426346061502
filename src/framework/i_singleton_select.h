// ISingletonSelect: a list row that can be the one selected row of its list.
#pragma once

namespace QFrame {

// The list that owns such rows remembers the selected one and unmarks it before marking another.
class ISingletonSelect {
 public:
  virtual ~ISingletonSelect() = default;
  virtual void OnSelect() = 0;
  virtual void DisSelect() = 0;
};

}  // namespace QFrame

// QRandom: percentage rolls for chance decisions.
#pragma once

namespace QFrame::QUtility {

class QRandom {
 public:
  // True with a chance of `probability` percent: draws 1…100 from the shared random source and
  // succeeds when the draw is at most `probability`, so ≤ 0 never succeeds and ≥ 100 always does.
  static bool ProbabilityDo(int probability);
};

}  // namespace QFrame::QUtility

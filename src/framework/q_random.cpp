// QRandom: percentage rolls drawn from the shared random source.
#include "framework/q_random.h"

#include "platform/random_source.h"

namespace QFrame::QUtility {

bool QRandom::ProbabilityDo(int probability) { return platform::RandomSource::RangeInclusive(1, 100) <= probability; }

}  // namespace QFrame::QUtility

// LayerModel: counting the cells of a floor that hold one element.
#include "model/layer_model.h"

#include <algorithm>

namespace model {

std::int32_t LayerModel::StaursCount(std::int32_t id) const {
  return static_cast<std::int32_t>(std::count(mapData.begin(), mapData.end(), id));
}

}  // namespace model

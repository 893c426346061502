// Dialogue records: the page's speaker change.
#include "model/dialog_models.h"

#include "model/map_element_model.h"

namespace model {

void DialogItem::OnPawnChange(const MapElementModel* pawn) { Icon = pawn != nullptr ? pawn->icon : std::string(); }

}  // namespace model

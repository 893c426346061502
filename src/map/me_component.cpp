// MEComponent: finding the element it works for.
#include "map/me_component.h"

#include "map/map_element.h"
#include "platform/scene_object.h"

MapElement* MEComponent::Owner() {
  if (MapElement* owner = _owner.Get()) return owner;
  _owner.Reset(Object().GetComponent<MapElement>());
  return _owner.Get();
}

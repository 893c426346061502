// MEComponent: the base of the components that work for the element on their scene object.
#pragma once

#include "framework/easy_behaviour.h"
#include "platform/handle.h"

class MapElement;

class MEComponent : public QFrame::EasyBehaviour {
 public:
  // The MapElement of the same scene object, looked up on first use and again whenever the
  // remembered one no longer exists; nullptr when the object has none.
  MapElement* Owner();

 protected:
  platform::Handle<MapElement> _owner;
};

/*
 * Giving or clearing a handle sets the reference and the remembered key together, so Names matches
 * the last road given.
 */
#include "roads/model/RoadHandle.h"

#include "roads/model/PavioRoad.h"

RoadHandle::RoadHandle(PavioRoad* road) : Ref(road), key_(road) {}

RoadHandle& RoadHandle::operator=(PavioRoad* road) {
  Ref::operator=(Ref(road));
  key_ = road;
  return *this;
}

RoadHandle& RoadHandle::operator=(std::nullptr_t) {
  Ref::Reset();
  key_ = nullptr;
  return *this;
}

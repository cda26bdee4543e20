#include "roads/records/RoadRecords.h"

#include "persistence/serialization/Codec.h"
#include "roads/records/RoadSystem.h"

void RoadRecords::Register() {
  // Registering the root registers every record its members name.
  (void)TypeOf<RoadSystem>();
}

/*
 * Maps each controller mode to a fixed name, with "Null" for a value outside the enumeration.
 */
#include "vehicle/VehicleEnums.h"

const char* ControllerName(Controller mode) {
  switch (mode) {
    case Controller::axis:
      return "axis";
    case Controller::external:
      return "external";
    case Controller::transmit:
      return "transmit";
    case Controller::lockaxis:
      return "lockaxis";
    case Controller::auto_:
      return "auto";
  }
  return "Null";
}

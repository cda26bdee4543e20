/*
 * Empties the three parallel lists together, so their region indices stay matched.
 */
#include "subject3/RegionSpeedLimit.h"

void RegionSpeedLimit::Clear() {
  m_IsEnable.clear();
  m_RegionMaxSpeed.clear();
  m_OverSpeedErrText.clear();
}

/*
 * Empties all six event lists, so earlier subscribers are no longer called.
 */
#include "roads/model/PavioCommand.h"

void PavioCommand::Reset() {
  NodeChangeEvent.Clear();
  NodePosChanged.Clear();
  CrossChangeEvent.Clear();
  RouteChangeEvent.Clear();
  SectionsDirtyEvent.Clear();
  SplitDirtyEvent.Clear();
}

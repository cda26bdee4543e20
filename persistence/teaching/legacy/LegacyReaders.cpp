/*
 * Pairs legacy record types with the objects that read them, in one set for teaching files and
 * another for school data. The teaching set is attached to the TeachingData root at installation,
 * while the school set is only built and returned here.
 */
#include "persistence/teaching/legacy/LegacyReaders.h"

#include <memory>

#include "persistence/serialization/SerializationSurrogates.h"
#include "persistence/teaching/legacy/BrakingCondSurrogate.h"
#include "persistence/teaching/legacy/DistanceOptionSurrogate.h"
#include "persistence/teaching/legacy/InputEventSurrogate.h"
#include "persistence/teaching/legacy/LightenCondSurrogate.h"
#include "persistence/teaching/legacy/LookingCond2Surrogate.h"
#include "persistence/teaching/legacy/LookingCondSurrogate.h"
#include "persistence/teaching/legacy/School2DataSurrogate.h"
#include "persistence/teaching/legacy/School3DataSurrogate.h"
#include "persistence/teaching/legacy/SubjectDataSurrogate.h"
#include "persistence/teaching/legacy/TeachingDataSurrogate.h"
#include "persistence/teaching/legacy/TeachingStateSurrogate.h"
#include "persistence/teaching/legacy/TeachingStepSurrogate.h"
#include "persistence/teaching/legacy/TimerCondSurrogate.h"
#include "persistence/teaching/legacy/WeatherCondSurrogate.h"

// TeachingData is absent because its reader is installed on its own. A record type whose old
// layout needs conversion must be added here, or its old text members are not turned into speech
// ids.
SurrogateSet LegacyReaders::Teaching() {
  SurrogateSet set;
  set.Add<SubjectData>(std::make_shared<SubjectDataSurrogate>())
      .Add<InputEvent>(std::make_shared<InputEventSurrogate>())
      .Add<LookingCond>(std::make_shared<LookingCondSurrogate>())
      .Add<BrakingCond>(std::make_shared<BrakingCondSurrogate>())
      .Add<WeatherCond>(std::make_shared<WeatherCondSurrogate>())
      .Add<LightenCond>(std::make_shared<LightenCondSurrogate>())
      .Add<TeachingStep>(std::make_shared<TeachingStepSurrogate>())
      .Add<TeachingState>(std::make_shared<TeachingStateSurrogate>())
      .Add<TimerCond>(std::make_shared<TimerCondSurrogate>())
      .Add<LookingCond2>(std::make_shared<LookingCond2Surrogate>())
      .Add<DistanceOption>(std::make_shared<DistanceOptionSurrogate>());
  return set;
}

// Both readers compare their gates with SceneVersion, not with the TeachVersion used for teaching
// records.
SurrogateSet LegacyReaders::School() {
  SurrogateSet set;
  set.Add<School2Data>(std::make_shared<School2DataSurrogate>())
      .Add<School3Data>(std::make_shared<School3DataSurrogate>());
  return set;
}

void InstallTeachingDataReaders() {
  const TypeInfo& root = TypeOf<TeachingData>();
  // The root reader stays outside the legacy set because files read member by member also need
  // their texts registered and their version adopted.
  SerializationSurrogates::AddFixed(root, std::make_shared<TeachingDataSurrogate>());
  SerializationSurrogates::SetLegacyTeachingReaders(root, LegacyReaders::Teaching());
}

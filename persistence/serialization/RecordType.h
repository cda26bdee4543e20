#pragma once

// What a record's header includes to describe the record to the registry: `RecordType<T>`,
// `RecordBuilder<T>`, the codecs of every member type (the engine's value types included),
// `RecordList<T>` and `AnyObject`.

#include "persistence/serialization/AnyObject.h"
#include "persistence/serialization/Codec.h"
#include "persistence/serialization/EngineValueTypes.h"
#include "persistence/serialization/MemberReader.h"
#include "persistence/serialization/MemberStore.h"
#include "persistence/serialization/RecordBuilder.h"
#include "persistence/serialization/RecordList.h"
#include "persistence/serialization/RecordTraits.h"
#include "persistence/serialization/StoredLibraries.h"

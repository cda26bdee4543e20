#pragma once

#include "persistence/scene/RuntimeSaveLoadScene.h"
#include "persistence/serialization/RuntimeSaveLoadData.h"

/// The data-file reader and the scene loader under the one name their callers use: whole
/// data files and version bookkeeping (`RuntimeSaveLoadData`), scene files and their
/// events (`RuntimeSaveLoadScene`). Both halves are static.
class RuntimeSaveLoad : public RuntimeSaveLoadData, public RuntimeSaveLoadScene {};

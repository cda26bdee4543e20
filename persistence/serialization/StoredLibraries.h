#pragma once

#include <string_view>

// Library names under which records are stored. Reading does not compare them (the type
// binder goes by full type name); writing states them, and a .NET reader loads the library of
// that name, so they must match the producing programs' assembly names.

/// The scene and teaching editor's library: namespaces Plintor, Plintor.SaveLoad,
/// Plintor.Designer, DataType.
inline constexpr std::string_view kSceneEditorLibrary =
    "Plintor, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

/// Our neutral stand-in for the engine's value-type library (namespace "Engine"). The editor's
/// own names for these types are not known to us; `EngineValueTypes.h` lists the names we
/// bind and `TypeRegistry::AddAlias` can bind more.
inline constexpr std::string_view kEngineLibrary =
    "EngineCore, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

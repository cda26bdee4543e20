#pragma once

// Forward declarations shared by the serialization headers.

struct TypeInfo;
class AnyObject;
class MemberReader;
class MemberStore;
class ReadContext;
class WriteContext;

/// The codec of a C++ type: how a member of that type is declared, read and written.
template <class T>
struct Codec;

/// The registry entry of T, registering T (and the types its members name) on first use.
template <class T>
const TypeInfo& TypeOf();

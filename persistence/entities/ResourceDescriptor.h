#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

/// Gives a built-in car object its fixed id: on the "Car" layer an `Id` of at most 10 becomes
/// the placed object's instance id and asset id.
class ResourceDescriptor : public engine::Component {
 public:
  ResourceDescriptor() = default;
  ResourceDescriptor(const ResourceDescriptor&) = default;

  std::int32_t Id = 0;
  /// Stored only.
  engine::Ref<engine::Object> Object;
};

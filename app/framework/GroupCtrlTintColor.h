#pragma once

#include <memory>
#include <vector>

#include "app/framework/ColorBlinker.h"
#include "platform/render/Material.h"

/// Blinks the "_TintColor" of the first material of every mesh renderer below its object
/// (collected depth first at start; the object's own renderer is left out).
class GroupCtrlTintColor final : public ColorBlinker {
 public:
  static constexpr const char* kProperty = "_TintColor";

  std::vector<std::shared_ptr<engine::Material>> mat;

 protected:
  void Start() override;
  void WriteColor() override;
};

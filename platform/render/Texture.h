#pragma once

#include <string>
#include <utility>

#include "platform/core/Object.h"

namespace engine {

/// Common part of every texture a material slot or a camera target can hold. Data only: a
/// renderer back end uploads the contents later. Shared by std::shared_ptr between holders.
class Texture : public Object {
 public:
  /// Size in pixels; 0 when the texture holds nothing yet.
  [[nodiscard]] virtual int Width() const = 0;
  [[nodiscard]] virtual int Height() const = 0;

  [[nodiscard]] const std::string& Name() const override { return name_; }
  void SetName(std::string name) override { name_ = std::move(name); }

 protected:
  Texture() = default;
  /// Same contents and name, fresh identity.
  Texture(const Texture&) = default;

 private:
  std::string name_;
};

}  // namespace engine

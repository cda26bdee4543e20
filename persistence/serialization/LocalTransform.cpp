/*
 * Copies a scene object's local position, Euler angles and scale into a plain record.
 */
#include "persistence/serialization/LocalTransform.h"

#include "platform/core/Transform.h"

LocalTransform::LocalTransform(const engine::Transform& transform)
    : position(transform.LocalPosition()),
      rotation(transform.LocalEulerAngles()),
      scale(transform.LocalScale()) {}

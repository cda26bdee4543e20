#pragma once

namespace engine {

/// Whether and how a renderer casts shadows.
enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

}  // namespace engine

#pragma once

/// Makes the mirror cameras' helpers known to bundle templates: MirrorAlign (its target and
/// align angle) and InvertCamera. Idempotent; called by the teaching scene's bundle
/// registration beside CarBundleFields.
class CameraBundleFields {
 public:
  CameraBundleFields() = delete;

  static void Register();
};

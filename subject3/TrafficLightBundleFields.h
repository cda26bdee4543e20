#pragma once

/// Makes the judged traffic light known to bundle templates: a light asset carries its
/// S3TrafficLight with the three lamp objects, the phase durations and the countdown's
/// digit renderers, material and atlas. Idempotent; done when the road-test scenes are
/// registered.
class TrafficLightBundleFields {
 public:
  TrafficLightBundleFields() = delete;

  static void Register();
};

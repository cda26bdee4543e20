#pragma once

/// Makes the road-test scene's lights and signs known to bundle templates: the judged
/// S3TrafficLight with its three lamp objects, phase durations and countdown digits; a
/// BackgroundTrafficLight with its coloured lamps and phases, and the TrafficLightsState
/// countdown beside it; the SignsControl column of signs. Idempotent; done when the
/// road-test scenes are registered.
class TrafficLightBundleFields {
 public:
  TrafficLightBundleFields() = delete;

  static void Register();
};

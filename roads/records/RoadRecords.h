#pragma once

/// Makes the stored road record family known to the scene reader under its stored names
/// ("Pavio.DataType.RoadSystem" and the records it holds). Idempotent.
class RoadRecords {
 public:
  static void Register();
};

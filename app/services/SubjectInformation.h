#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/framework/StoredApplicationLibrary.h"
#include "app/services/Descrs.h"
#include "app/services/VoiceInfo.h"
#include "persistence/serialization/RecordType.h"

/// One card of the subject configuration, or one scene entry (id 0 and no scene file),
/// which carries the voices shared by the cards of its scene code.
class SubjectInformation {
 public:
  /// Card id; 10 to 20 for cards with lesson media; 0 marks a scene entry.
  std::int16_t id = 0;
  /// Subject type: 1 beginner lessons, 2 Subject 2, 3 Subject 3, 4 light-use exam.
  std::uint8_t st = 0;
  /// Gearbox of the card: 0 automatic, 1 manual, 2 both.
  std::uint8_t gt = 0;
  /// 1 = exam (mock test), otherwise practice.
  std::uint8_t ie = 0;
  std::shared_ptr<Descrs> sd;
  /// Scene code shared by the cards of one scene and the scene's entry.
  std::string sc;
  /// Card name shown on screen.
  std::string sn;
  /// Teaching file relative to the package folder (begins with a separator).
  std::string tp;
  /// Scene file relative to the package folder; empty for a scene entry.
  std::string sp;
  /// Picture of the card.
  std::string ip;
  RecordList<std::shared_ptr<VoiceInfo>> sv;

  /// True for a scene entry: id 0 and no scene file.
  [[nodiscard]] bool IsSceneEntry() const { return id == 0 && sp.empty(); }
};

template <>
struct RecordType<SubjectInformation> {
  static constexpr RecordKind kKind = RecordKind::kReference;
  static void Describe(RecordBuilder<SubjectInformation>& b) {
    b.Name("SubjectInformation", kApplicationLibrary)
        .Member("id", &SubjectInformation::id)
        .Member("st", &SubjectInformation::st)
        .Member("gt", &SubjectInformation::gt)
        .Member("ie", &SubjectInformation::ie)
        .Member("sd", &SubjectInformation::sd)
        .Member("sc", &SubjectInformation::sc)
        .Member("sn", &SubjectInformation::sn)
        .Member("tp", &SubjectInformation::tp)
        .Member("sp", &SubjectInformation::sp)
        .Member("ip", &SubjectInformation::ip)
        .Member("sv", &SubjectInformation::sv);
  }
};

/*
 * Converts a settings row to and from named members. Writing stores eleven integers under fixed
 * keys; reading matches whatever members the stream holds by name, in any order, and upgrades
 * older rows by registering their texts as speeches and deriving the switch. Reading can therefore
 * change the speech registry as well as the row.
 */
#include "subject3/RoadUnitSurrogate.h"

#include <array>
#include <string>
#include <string_view>

#include "persistence/serialization/AnyObject.h"
#include "persistence/teaching/SpeechUtility.h"

namespace {

// Keys, Fields and the values in GetObjectData are matched by position, so all three must keep the
// same order.
constexpr std::array<std::string_view, 11> kKeys = {
    "<m_ID>k__BackingField",        "<m_SubjectID>k__BackingField", "<m_Number0>k__BackingField",
    "<m_Number1>k__BackingField",   "<m_Number2>k__BackingField",   "<m_Number3>k__BackingField",
    "<m_Number4>k__BackingField",   "<m_Number5>k__BackingField",   "<m_DeductMarks>k__BackingField",
    "<m_TipSpeech>k__BackingField", "<m_ErrSpeech>k__BackingField"};
constexpr std::string_view kSoundText1 = "<m_SoundText1>k__BackingField";
constexpr std::string_view kSoundText2 = "<m_SoundText2>k__BackingField";

// Returns pointers into row, which must outlive the array.
std::array<std::int32_t*, 11> Fields(RoadEditUnitInfo& row) {
  return {&row.m_ID,          &row.m_SubjectID, &row.m_Number0,  &row.m_Number1,
          &row.m_Number2,     &row.m_Number3,   &row.m_Number4,  &row.m_Number5,
          &row.m_DeductMarks, &row.m_TipSpeech, &row.m_ErrSpeech};
}

/// Old files kept the texts in the rows; they become speeches of the teaching range.
std::int32_t RegisterOldText(const std::string& text, const char* description) {
  // The row keeps the id that RecordSpeech returns.
  const std::int32_t id = SpeechUtility::NextSpeechID();
  return SpeechUtility::RecordSpeech(id, text, description);
}

}  // namespace

void RoadUnitSurrogate::GetObjectData(const RoadEditUnitInfo& value, MemberStore& store) const {
  const std::array<std::int32_t, 11> values = {value.m_ID,        value.m_SubjectID, value.m_Number0,
                                               value.m_Number1,   value.m_Number2,   value.m_Number3,
                                               value.m_Number4,   value.m_Number5,   value.m_DeductMarks,
                                               value.m_TipSpeech, value.m_ErrSpeech};
  for (std::size_t i = 0; i < kKeys.size(); ++i) store.Add(kKeys[i], values[i]);
}

void RoadUnitSurrogate::SetObjectData(RoadEditUnitInfo& value, MemberReader& members) const {
  const auto fields = Fields(value);
  // Tells a stored switch of 0 from an absent one, which the field's value alone cannot do.
  bool has_switch = false;
  for (std::size_t m = 0; m < members.Count(); ++m) {
    const std::string_view name = members.NameAt(m);
    bool known = false;
    for (std::size_t k = 0; k < kKeys.size() && !known; ++k) {
      if (name != kKeys[k]) continue;
      *fields[k] = members.GetAt<std::int32_t>(m);
      // Index 2 is m_Number0, the switch.
      has_switch = has_switch || k == 2;
      known = true;
    }
    if (known) continue;
    if (name == kSoundText1) {
      const std::string text = members.GetAt<std::string>(m);
      // An empty text registers nothing and leaves the speech id as it was.
      if (!text.empty()) value.m_TipSpeech = RegisterOldText(text, kTipDescription);
    } else if (name == kSoundText2) {
      const std::string text = members.GetAt<std::string>(m);
      if (!text.empty()) value.m_ErrSpeech = RegisterOldText(text, kErrDescription);
    } else {
      // An unknown key is not read, but a type it holds that cannot be bound fails the read.
      static_cast<void>(members.GetAt<AnyObject>(m));
    }
  }
  // Rows of older files carry their switch in m_Number3.
  if (!has_switch) value.m_Number0 = value.m_Number3;
}

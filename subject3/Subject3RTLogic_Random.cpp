// Random road segments: stretches of the course whose items are drawn at random.
#include <string>

#include "app/framework/GameContext.h"
#include "app/media/SpeechManager.h"
#include "hud/MessageNotify.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/core/Time.h"
#include "scene/RuntimeResources.h"
#include "scene/TriggerCheck.h"
#include "subject3/RandomRoadSeg.h"
#include "subject3/Subject3Config.h"
#include "subject3/Subject3RTLogic.h"

namespace {

/// Whether the trigger with this id holds the car now; an unknown id never does.
bool TriggerHoldsCar(int id) {
  // With no scene resources the answer is also false, so a segment can then be neither entered nor
  // left.
  RuntimeResources* resources = RuntimeResources::Instance.Get();
  if (resources == nullptr) return false;
  TriggerCheck* trigger = resources->GetTriggerByID(id);
  if (trigger == nullptr) return false;
  trigger->Check();
  return trigger->IfGetValue();
}

void Notify(const std::string& text, float seconds) {
  if (MessageNotify* notice = MessageNotify::Instance.Get()) notice->Show(text, seconds);
}

}  // namespace

// m_RandomRoadIndex is a zero-based position in road_segs, and -1 stands for no active segment.
bool Subject3RTLogic::IsRandomRoad() const {
  return m_RandomRoadIndex >= 0;
}

// Keeps at most one segment active. Leaving is tested before entering, so once the index is
// cleared the same pass can already enter this segment or a later one. The first entry found ends
// the pass.
void Subject3RTLogic::CheckRandomRoad() {
  const std::shared_ptr<Subject3Config>& config = Subject3Config::Instance();
  if (!config || config->road_segs.empty()) return;
  const int count = static_cast<int>(config->road_segs.size());
  for (int i = 0; i < count; ++i) {
    const std::shared_ptr<RandomRoadSeg>& seg = config->road_segs[static_cast<std::size_t>(i)];
    if (!seg) continue;
    const std::string number = std::to_string(i + 1);
    if (i == m_RandomRoadIndex && TriggerHoldsCar(seg->leave_trigger)) {
      Notify("随机路段" + number + " 已完成！", 3.0f);
      engine::Log::Info("即将离开随机路段" + number + "！");
      m_RandomRoadIndex = -1;
      waiting_random = false;
    }
    if (m_RandomRoadIndex >= 0 || !TriggerHoldsCar(seg->enter_trigger)) continue;
    m_RandomRoadIndex = i;
    // m_SubjectsRunByRoad may be shorter than road_segs; a segment without a counter is logged as
    // 0.
    const int drawn = i < static_cast<int>(m_SubjectsRunByRoad.size())
                          ? m_SubjectsRunByRoad[static_cast<std::size_t>(i)]
                          : 0;
    engine::Log::Info("随机路段" + number + "开始，本路段已随机：Count = " + std::to_string(drawn));
    // GetNextRandom reads m_RandomRoadIndex, so the index is set before the call and taken back
    // when nothing can be drawn.
    if (GetNextRandom()) {
      random_start_time = engine::Time::UnscaledTime();
      waiting_random = true;
      engine::Log::Info("即将进入随机路段" + number + "！");
      const std::string text = "本路段为随机路段，请听取考官指令进行操作！";
      if (MessageNotify::Instance) {
        Notify(text, 5.0f);
      } else if (SpeechManager* speech = SpeechManager::Instance()) {
        if (auto clip = GameContext::RecordedClip(text)) speech->Speak(std::move(clip));
      }
    } else {
      m_RandomRoadIndex = -1;
    }
    return;
  }
}

// Closes the previous draw, then picks among the candidates still open. False means that none is
// left or the segment has reached its limit, and m_RandomSubject then keeps its old value. With
// random_limit 2 and no earlier draw, entry draws at count 0, the next call draws at count 1, and
// the one after stops at count 2.
bool Subject3RTLogic::GetNextRandom() {
  const std::shared_ptr<Subject3Config>& config = Subject3Config::Instance();
  const bool active =
      m_RandomRoadIndex >= 0 && m_RandomRoadIndex < static_cast<int>(m_SubjectsRunByRoad.size());
  // The candidate drawn last counts to the segment now active, even when drawn in an earlier one.
  if (m_RandomRoadIndex >= 0 && m_RandomSubject >= 0 &&
      m_RandomSubject < static_cast<int>(m_RandomSubjects.size())) {
    if (active) ++m_SubjectsRunByRoad[static_cast<std::size_t>(m_RandomRoadIndex)];
    m_RandomSubjects[static_cast<std::size_t>(m_RandomSubject)].completed = true;
  }
  m_RandomIndexs.clear();
  for (int i = 0; i < static_cast<int>(m_RandomSubjects.size()); ++i) {
    if (!m_RandomSubjects[static_cast<std::size_t>(i)].completed) m_RandomIndexs.push_back(i);
  }
  if (m_RandomIndexs.empty()) return false;
  // A segment without a counter or a configuration entry has no limit, and only the open
  // candidates bound it.
  if (active && config && m_RandomRoadIndex < static_cast<int>(config->road_segs.size())) {
    const auto& seg = config->road_segs[static_cast<std::size_t>(m_RandomRoadIndex)];
    if (seg && m_SubjectsRunByRoad[static_cast<std::size_t>(m_RandomRoadIndex)] >= seg->random_limit)
      return false;
  }
  // The pick is used directly as a subscript, so it has to stay below the list size; the empty
  // list has already returned.
  const int pick = engine::Random::Range(0, static_cast<int>(m_RandomIndexs.size()));
  m_RandomSubject = m_RandomIndexs[static_cast<std::size_t>(pick)];
  // The final stop ends the session, so it is drawn only when nothing else is left.
  if (m_RandomIndexs.size() > 1 &&
      m_RandomSubjects[static_cast<std::size_t>(m_RandomSubject)].subject_name == "终点停车") {
    // The first other open candidate takes its place: with 0, 2 and 5 open and 5 drawn as the
    // final stop, 0 is used.
    for (const int index : m_RandomIndexs) {
      if (index != m_RandomSubject) {
        m_RandomSubject = index;
        break;
      }
    }
  }
  return true;
}

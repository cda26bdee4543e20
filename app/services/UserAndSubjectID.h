#pragma once

#include <cstdint>

#include "app/framework/Singleton.h"

/// Maps a card id to the server's subject id for lesson pictures and videos.
class UserAndSubjectID : public ManagerTools::Singleton<UserAndSubjectID> {
 public:
  /// The server subject id of card ids 10 to 20; 0 for every other id.
  [[nodiscard]] int FromPCSbjectTryMedia(int card_id) const;
};

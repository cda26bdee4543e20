#include "app/services/UserAndSubjectID.h"

#include <array>

int UserAndSubjectID::FromPCSbjectTryMedia(int card_id) const {
  constexpr int kFirstCard = 10;
  // Server subject ids of cards 10 to 20, in card order.
  constexpr std::array<int, 11> kServerSubject = {5, 4, 3, 1, 2, 7, 6, 8, 0, 11, 10};
  const int index = card_id - kFirstCard;
  if (index < 0 || index >= static_cast<int>(kServerSubject.size())) return 0;
  return kServerSubject[static_cast<std::size_t>(index)];
}

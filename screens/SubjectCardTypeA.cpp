/*
 * Appends each entry to the card's list, keeping call order.
 */
#include "screens/SubjectCardTypeA.h"

void SubjectCardTypeA::Show(const Entry& entry) {
  cardInformationList.push_back(entry);
}

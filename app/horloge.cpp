// The local clock seam.
#include "app/horloge.h"

#include <QDateTime>

#include <utility>

namespace {

// The local date and time from Qt, copied field by field; the milliseconds are dropped.
Instant HorlogeDuSysteme() {
  const QDateTime now = QDateTime::currentDateTime();
  const QDate d = now.date();
  const QTime t = now.time();
  return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

Horloge& HorlogeCourante() {
  // Created on first use; this is the clock RemplacerHorloge swaps.
  static Horloge horloge = HorlogeDuSysteme;
  return horloge;
}

}  // namespace

Instant Maintenant() { return HorlogeCourante()(); }

Horloge RemplacerHorloge(Horloge horloge) {
  // An empty clock means the system one, so Maintenant always has something to call.
  if (!horloge) horloge = HorlogeDuSysteme;
  return std::exchange(HorlogeCourante(), std::move(horloge));
}

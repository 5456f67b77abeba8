// Building the record selections that the engine and command-line tests and the benchmarks
// describe their cases with.
#pragma once

#include "calc/capacity.h"

#include <cstdint>
#include <initializer_list>

// A harmonic group that counts nothing, and an enabled one with its bounds.
inline calc::HarmonicGroup off() { return {}; }
inline calc::HarmonicGroup group(std::int32_t low, std::int32_t high, bool oddOnly = false) {
  return {true, oddOnly, low, high};
}

// Wiring and firmware as the boxes' item indexes (-1 for none), the ticked quantities and the two
// harmonic groups.
inline calc::RecordSelection selection(int wiring, int firmware,
                                       std::initializer_list<calc::Quantity> ticked,
                                       calc::HarmonicGroup harm1 = off(),
                                       calc::HarmonicGroup harm2 = off()) {
  calc::RecordSelection s;
  s.wiring = calc::wiringFromIndex(wiring);
  s.firmware = calc::firmwareFromIndex(firmware);
  for (const calc::Quantity q : ticked) s.quantities[q] = true;
  s.harm1 = harm1;
  s.harm2 = harm2;
  return s;
}

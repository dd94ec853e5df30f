// Binding a simulator: each layer's record pointer set to the value's member.
#include "app/simulator.h"

// The member of `simulator` that holds `Record`, or nullptr for none.
template <class Record>
static Record* Part(Simulator* simulator, Record Simulator::*member) {
  return simulator != nullptr ? &(simulator->*member) : nullptr;
}

Simulator* BindSimulator(Simulator* simulator) {
  Bound<MachineState>::Exchange(Part(simulator, &Simulator::machine));
  Bound<TextState>::Exchange(Part(simulator, &Simulator::text));
  Bound<PlatformState>::Exchange(Part(simulator, &Simulator::platform));
  Bound<ScreenState>::Exchange(Part(simulator, &Simulator::screen));
  return Bound<Simulator>::Exchange(simulator);
}

Simulator& CurrentSimulator() { return Bound<Simulator>::Get(); }

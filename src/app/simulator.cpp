// Binding a simulator: each layer's record pointer set to the value's member.
#include "app/simulator.h"

// The member of `simulator` that holds `Record`, or nullptr for none.
template <class Record>
static Record* Part(Simulator* simulator, Record Simulator::*member) {
  return simulator != nullptr ? &(simulator->*member) : nullptr;
}

Simulator* BindSimulator(Simulator* simulator) {
  Bound<MachineState>::Exchange(Part(simulator, &Simulator::machine));
  return Bound<Simulator>::Exchange(simulator);
}

Simulator& CurrentSimulator() { return Bound<Simulator>::Get(); }

// A fresh simulator, and binding one: each layer's record pointer set to the
// value's member.
#include "app/simulator.h"

#include "control/pace.h"

// The marker's slide steps go by the pace (notices, + and -, a key stopping a Lauf).
Simulator::Simulator() { diagram.stepHook = PaceDuringSlide; }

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
  Bound<UiState>::Exchange(Part(simulator, &Simulator::ui));
  Bound<DiagramState>::Exchange(Part(simulator, &Simulator::diagram));
  Bound<EditState>::Exchange(Part(simulator, &Simulator::edit));
  Bound<ControlState>::Exchange(Part(simulator, &Simulator::control));
  return Bound<Simulator>::Exchange(simulator);
}

Simulator& CurrentSimulator() { return Bound<Simulator>::Get(); }

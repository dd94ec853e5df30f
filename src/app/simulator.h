// The program's state as one value: the records of every layer. A front door
// makes one and binds it on the thread that runs the program; a fresh value
// is the state the program starts in, so making one is the reset.
#pragma once
#include "app/frames.h"
#include "app/gif_record.h"
#include "control/control_state.h"
#include "core/machine.h"
#include "diagram/diagram_state.h"
#include "edit/edit_state.h"
#include "platform/platform_state.h"
#include "screen/screen_state.h"
#include "text/text_state.h"
#include "ui/ui_state.h"

struct Simulator {
  Simulator();  // the state the program starts in

  // Each layer's record, from the bottom up.
  MachineState machine;
  TextState text;
  PlatformState platform;
  ScreenState screen;
  UiState ui;
  DiagramState diagram;
  EditState edit;
  ControlState control;
  // The front doors' own: the picture last shown, the recording, the end of the run.
  KeptFrame keptFrame;
  GifRecorder recorder;
  bool programRunEnded = false;
};

// Binds the records of `simulator` on this thread (nullptr: none); returns the
// simulator bound before.
Simulator* BindSimulator(Simulator* simulator);
// The simulator bound on this thread.
Simulator& CurrentSimulator();

// Binds a simulator on this thread for the scope's life; the one bound before
// comes back at its end.
class SimulatorScope {
 public:
  explicit SimulatorScope(Simulator& simulator) : before_(BindSimulator(&simulator)) {}
  ~SimulatorScope() { BindSimulator(before_); }
  SimulatorScope(const SimulatorScope&) = delete;
  SimulatorScope& operator=(const SimulatorScope&) = delete;

 private:
  Simulator* before_;
};

// A fresh simulator of its own, bound on this thread for the scope's life
// (benchmarks, fuzz targets).
struct ScopedSimulator {
  Simulator simulator;
  SimulatorScope bound{simulator};
};

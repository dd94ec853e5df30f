// The records of the running simulator, one per layer, each reached through a
// pointer per thread that the front door binds (app/simulator.h). These
// pointers are the only per-thread globals of the program: every other piece
// of run state is a member of the simulator value they point into.
#pragma once
#include <cstdio>
#include <cstdlib>

template <class Record>
class Bound {
 public:
  // The record of the simulator bound on this thread. Debug builds check that
  // one is bound; the others spare the check at every use.
  static Record& Get() {
#ifndef NDEBUG
    if (pointer == nullptr) Unbound();
#endif
    return *pointer;
  }
  // Binds `record` on this thread (nullptr: none); returns the one bound before.
  static Record* Exchange(Record* record) {
    Record* before = pointer;
    pointer = record;
    return before;
  }

 private:
  [[noreturn]] static void Unbound() {
    std::fputs("cpusim: no simulator is bound on this thread\n", stderr);
    std::abort();
  }
  static inline thread_local Record* pointer = nullptr;
};

// Classroom pace: the tempo ladder of the value marker with its keys + and -,
// short notices in menu line 1, and Lauf (Schritt after Schritt without key waits).
#pragma once
#include <array>
#include <cstdint>
#include <string>

// Marker pause per slide step in ms, the rungs from fast to slow.
constexpr std::array<int, 6> TempoRungs = {0, 5, 10, 25, 50, 100};
constexpr int DefaultTempoMs = 25;

// True when `ms` is one of the rungs.
bool IsTempoRung(int ms);
// Sets the tempo to a rung (any other value is ignored) and names it in the window title.
void SetTempo(int ms);
// The tempo in force.
int TempoMs();
// One rung faster (direction -1) or slower (+1); false when already at that end.
bool StepTempo(int direction);
// For + and -: one rung faster or slower, shown for a second; false for any other byte.
bool HandleTempoKey(uint8_t b);

// Shows `text` in menu line 1 for a second, then the line comes back as it was.
void ShowNotice(const std::string& text);
// Puts the line back once the second is over, or at once with `now`.
void EndNotice(bool now);
// Waits until the second is over or a key is queued, then puts the line back.
void WaitOutNotice();
// Keeps a notice to be shown by the next ShowQueuedNotice.
void QueueNotice(const std::string& text);
// Shows the kept notice, if any, and waits it out.
void ShowQueuedNotice();

// Waits for the keystroke that goes on with a Schritt; + and - change the tempo meanwhile.
void WaitForStepKey();
// Pause of a Lauf after a micro step's text: 20 x the tempo, at least 100 ms.
int LaufPauseMs();
// The pause after a micro step's text in a Lauf; false once a key asked it to stop.
bool LaufPause();
// True once a key asked the running Lauf to stop (the key is taken).
bool LaufStopRequested();
// Lauf: instruction after instruction with the Schritt animation, until the program
// end, an error (shown as with Schritt) or a key (or, unattended, the back end's
// UnattendedRunLimit of instructions); each instruction enters the history.
void RunLauf();
// The marker's hook after every slide step, installed in a fresh simulator:
// the notice's second runs out; + and - act at once in a Schritt, any key stops a Lauf.
void PaceDuringSlide();

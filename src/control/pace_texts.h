// The texts of tempo, Lauf and Verlauf, in the language in use.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Window title once the tempo was chosen.
std::string TempoTitleText(int ms);
// Menu-line notice of a new tempo; `atEnd` -1 at the fastest rung, 1 at the slowest, else 0.
std::string TempoNoticeText(int ms, int atEnd);
// Menu line 0 while a Lauf runs.
const std::string& LaufLineText();
// Notice when a Lauf reached the program end.
const std::string& LaufEndText();
// Notice when a Lauf stopped before the instruction at a breakpoint.
std::string BreakpointText(uint8_t address);
// Notice after a move in the history: entry `position` (1-based) of `count`.
std::string HistoryNoticeText(std::size_t position, std::size_t count);
// Notices when the history has no earlier or no later entry.
const std::string& HistoryAtStartText();
const std::string& HistoryAtEndText();

// The history of machine states beside the one-level zurück: a whole snapshot
// (memory, both register files, pending single command, listing, breakpoints)
// after every action that changes the machine, to step back and forth through.
#pragma once
#include <cstddef>

// Entries kept at most; the oldest goes first.
constexpr std::size_t HistoryCapacity = 1000;

// Starts a new history whose only entry is the present machine (start, LADEN, ERSTELLEN).
void StartHistory();
// Keeps the present machine as a new entry when it differs from the entry in view;
// the entries ahead of that one are dropped.
void RecordAction();
// Puts the machine back to the entry before the one in view; false at the first entry.
bool HistoryBack();
// Puts the machine forward to the next entry; false at the last one.
bool HistoryForward();
// Position (1-based) of the entry in view, and the number of entries.
std::size_t HistoryPosition();
std::size_t HistoryCount();

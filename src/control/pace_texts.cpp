// German texts of tempo, Lauf and Verlauf.
#include "control/pace_texts.h"

std::string TempoTitleText(int ms) { return "cpusim - Tempo " + std::to_string(ms) + " ms"; }

std::string TempoNoticeText(int ms, int atEnd) {
  std::string text = "Tempo: " + std::to_string(ms) + " ms je Bewegungsschritt";
  if (ms == 0) text = "Tempo: 0 ms, die Werte springen ohne Bewegung";
  if (atEnd < 0) text += "  (schnellste Stufe)";
  if (atEnd > 0) text += "  (langsamste Stufe)";
  return text;
}

const char* const LaufLineText = "LAUF:  Anhalten mit beliebiger Taste,  Tempo mit + und -";
const char* const LaufEndText = "Der Lauf hat das Programmende erreicht.";

std::string HistoryNoticeText(std::size_t position, std::size_t count) {
  return "Verlauf: Stand " + std::to_string(position) + " von " + std::to_string(count);
}

const char* const HistoryAtStartText = "Verlauf: kein früherer Stand";
const char* const HistoryAtEndText = "Verlauf: kein späterer Stand";

// Texts of tempo, Lauf and Verlauf, read from the language tables.
#include "control/pace_texts.h"

#include "core/hextext.h"
#include "text/texts.h"

std::string TempoTitleText(int ms) { return TxFill("pace.title", std::to_string(ms)); }

std::string TempoNoticeText(int ms, int atEnd) {
  std::string text = ms == 0 ? Tx("pace.tempoZero") : TxFill("pace.tempo", std::to_string(ms));
  if (atEnd < 0) text += Tx("pace.fastest");
  if (atEnd > 0) text += Tx("pace.slowest");
  return text;
}

const std::string& LaufLineText() { return Tx("pace.lauf"); }
const std::string& LaufEndText() { return Tx("pace.laufEnd"); }
std::string BreakpointText(uint8_t address) {
  return TxFill("pace.breakpoint", ByteToHexText(address));
}

std::string HistoryNoticeText(std::size_t position, std::size_t count) {
  return TxFill("history.position", std::to_string(position), std::to_string(count));
}

const std::string& HistoryAtStartText() { return Tx("history.atStart"); }
const std::string& HistoryAtEndText() { return Tx("history.atEnd"); }

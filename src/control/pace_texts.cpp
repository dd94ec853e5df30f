// Texts of tempo, Lauf and Verlauf, from the language tables.
#include "control/pace_texts.h"

#include "text/texts.h"

std::string TempoTitleText(int ms) { return TxFill("pace.title", std::to_string(ms)); }

std::string TempoNoticeText(int ms, int atEnd) {
  std::string text = ms == 0 ? Tx("pace.notice.zero") : TxFill("pace.notice", std::to_string(ms));
  if (atEnd < 0) text += Tx("pace.fastest");
  if (atEnd > 0) text += Tx("pace.slowest");
  return text;
}

std::string LaufLineText() { return Tx("lauf.line"); }

std::string LaufEndText() { return Tx("lauf.end"); }

std::string HistoryNoticeText(std::size_t position, std::size_t count) {
  std::string text = TxFill("history.position", std::to_string(position));
  const std::size_t at = text.find("%2");
  if (at != std::string::npos) text.replace(at, 2, std::to_string(count));
  return text;
}

std::string HistoryAtStartText() { return Tx("history.atStart"); }

std::string HistoryAtEndText() { return Tx("history.atEnd"); }

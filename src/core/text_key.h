// Texts as core hands them out: keys of the text tables, never words of a
// language. The text layer looks them up (TxOf in text/texts.h).
#pragma once
#include <string>

// A piece of text: as it stands ("IP"), or the key of a table entry ("slot.memory").
struct TextPart {
  std::string text;
  bool isKey = false;
};

// The key of a table entry and what goes in for its "%1"; an empty key is no text.
struct TextKey {
  std::string key;
  TextPart fill;
  bool empty() const { return key.empty(); }
};

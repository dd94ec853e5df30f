// Source text of the assembler: its lines, and the form in which a message
// shows a piece of it.
#include "app/asm_text.h"

#include <cstdio>

#include "core/hextext.h"
#include "core/utf8.h"

static constexpr std::size_t EchoLimit = 60;  // characters of a source text shown in a message

// Length of the valid UTF-8 sequence at s[i] (0: none there); C1 controls
// are escaped too.
static std::size_t Utf8Length(const std::string& s, std::size_t i) {
  const Utf8Char c = DecodeUtf8At(s, i);
  if (c.code >= 0x80 && c.code <= 0x9F) return 0;
  return c.length;
}

// A source text as a message may show it: control bytes and bytes that are no
// UTF-8 written as \xHH, a tab as \t, and a long text cut after EchoLimit characters.
std::string EchoText(const std::string& s) {
  std::string shown;
  std::size_t characters = 0, i = 0;
  while (i < s.size()) {
    if (characters == EchoLimit) return shown + "...";
    const unsigned char b = static_cast<unsigned char>(s[i]);
    if (b == '\t') {
      shown += "\\t";
      ++i;
    } else if (b < 0x20 || b == 0x7F) {
      shown += "\\x" + ByteToHexText(b);
      ++i;
    } else if (b < 0x80) {
      shown += static_cast<char>(b);
      ++i;
    } else if (const std::size_t n = Utf8Length(s, i); n > 0) {
      shown += s.substr(i, n);
      i += n;
    } else {
      shown += "\\x" + ByteToHexText(b);
      ++i;
    }
    ++characters;
  }
  return shown;
}

// The lines of a source: a UTF-8 byte order mark at the start is skipped;
// a line ends at LF, CR LF or a lone CR.
std::vector<std::string> SourceLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t i = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  std::string line;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n' || c == '\r') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

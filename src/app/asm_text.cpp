// Source text of the assembler: its lines, and the form in which a message
// shows a piece of it.
#include "app/asm_text.h"
#include "core/hextext.h"

#include <cstdio>

static constexpr std::size_t EchoLimit = 60;  // characters of a source text shown in a message

// Length of the valid UTF-8 sequence at s[i] (0: none there).
static std::size_t Utf8Length(const std::string& s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = byte(i);
  std::size_t n = 0;
  unsigned min = 0;
  if (b >= 0xC2 && b <= 0xDF) n = 2, min = 0x80;
  else if (b >= 0xE0 && b <= 0xEF) n = 3, min = 0x800;
  else if (b >= 0xF0 && b <= 0xF4) n = 4, min = 0x10000;
  else return 0;
  if (i + n > s.size()) return 0;
  unsigned code = b & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(i + k) & 0x3F);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  if (code >= 0x80 && code <= 0x9F) return 0;  // C1 controls are escaped too
  return n;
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


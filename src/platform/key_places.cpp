// Key names in drawn texts and the ink their labels cover.
#include "platform/key_places.h"

namespace {
// A name between angle brackets is a short word of letters and digits.
constexpr std::size_t LongestName = 8;

bool IsNameChar(char32_t c) {
  return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9');
}
}  // namespace

// Letters match in either case, so "Esc" and "ESC" give the same key; one character outside A-Z,
// a-z and 0-9 rejects the whole name.
KeyId KeyOfName(const std::u32string& name) {
  std::string ascii;
  for (char32_t c : name) {
    if (!IsNameChar(c)) return KeyId::None;
    ascii += static_cast<char>(c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c);
  }
  if (ascii == "TASTE" || ascii == "KEY") return KeyId::Enter;
  const KeyId key = KeyIdFromName(ascii);
  // The range test needs F1 to F10 to stay consecutive in KeyId.
  const bool named = (key >= KeyId::F1 && key <= KeyId::F10) || key == KeyId::Esc ||
                     key == KeyId::PgUp || key == KeyId::PgDn;
  return named ? key : KeyId::None;
}

std::vector<KeyLabel> KeyLabelsOf(const std::u32string& text, const std::vector<InkBox>& inks) {
  std::vector<KeyLabel> labels;
  // inks[i] belongs to text[i], so unequal lengths would make the indexing below invalid.
  if (inks.size() != text.size()) return labels;
  for (std::size_t open = text.find(U'<'); open != std::u32string::npos;
       open = text.find(U'<', open + 1)) {
    const std::size_t close = text.find(U'>', open + 1);
    // A rejected bracket resumes the search one character on, so "<<F1>" still yields F1 from its
    // second "<".
    if (close == std::u32string::npos || close - open - 1 > LongestName) continue;
    const KeyId key = KeyOfName(text.substr(open + 1, close - open - 1));
    if (key == KeyId::None) continue;
    KeyLabel label{key, {}};
    std::size_t end = close + 1;
    // The label takes in the words after the name up to two spaces, the next "<" or the text's
    // end: "<F2>Schritt  x" covers indices 0 to 10.
    while (end < text.size() && text[end] != U'<' &&
           !(text[end] == U' ' && end + 1 < text.size() && text[end + 1] == U' '))
      ++end;
    for (std::size_t i = open; i < end; ++i) label.box.Join(inks[i]);
    if (!label.box.Empty()) labels.push_back(label);
    open = close;
  }
  return labels;
}

// Readable, stable names for the cases of parameterised tests.
#pragma once
#include <cctype>
#include <cstddef>
#include <string>

// A test name from any text: the case's index, then the text's letters and
// digits with every other run of characters as one "_" ("B:9F" -> "0_B_9F");
// a text without any is named by its bytes in hex ("_x2C"), an empty one "_empty".
inline std::string CaseName(std::size_t index, const std::string& text) {
  std::string name = std::to_string(index);
  bool gap = true, any = false;
  for (unsigned char c : text) {
    if (std::isalnum(c)) {
      if (gap) name += '_';
      name += static_cast<char>(c);
      gap = false;
      any = true;
    } else {
      gap = true;
    }
  }
  if (text.empty()) return name + "_empty";
  if (!any) {
    static const char digits[] = "0123456789ABCDEF";
    name += "_x";
    for (unsigned char c : text.substr(0, 8)) name += {digits[c >> 4], digits[c & 15]};
  }
  return name;
}

// Contents of the introduction pages: menu line 1, text lines and drawings.
#pragma once
#include <cstdint>
#include <span>

// A text line of a page: menu line number 3..20, text size, text.
struct PageLine {
  uint8_t line;
  uint8_t size;
  const char* text;
};
struct IntroPage {
  const char* menuLine1;            // text of menu line 1
  std::span<const PageLine> lines;  // written in this order
  void (*drawBefore)();             // drawings before the menu lines (or nullptr)
  void (*drawAfter)();              // drawings after the text (or nullptr)
  void (*reveal)();                 // a page drawn step by step instead (page 5)
};
// The standard menu line 1 of a page, in the language in use.
const char* StandardPageMenuLine();
// Page n (1..16), in the language in use.
const IntroPage& IntroPageContent(int page);
// Page n with the text keys in place of the texts (text/texts.h).
const IntroPage& IntroPageLayout(int page);

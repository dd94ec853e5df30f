// The introduction's page loop and the credits window with its animation.
#include "help/intro.h"

#include "help/intro_pages.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "screen/graphics_setup.h"
#include "screen/images.h"
#include "screen/windows.h"
#include "text/texts.h"
#include "ui/input.h"

const std::string& CreditLine(int n) { return Tx("credits." + std::to_string(n)); }

std::string IntroTitle(int page) {
  // Page 2 has one blank more before the parenthesis.
  const char* gap = page == 2 ? "   " : "  ";
  return Tx("intro.title") + gap + TxFill("intro.pageNumber", std::to_string(page));
}

// Draws one page: cleared work area, menu lines, text lines and drawings in
// the page's order.
static void DrawPage(int number) {
  const IntroPage& page = IntroPageContent(number);
  ClearWorkArea();
  if (page.drawBefore) page.drawBefore();
  WriteMenuLine(0, 8, IntroTitle(number));
  if (page.reveal) {
    page.reveal();
    return;
  }
  WriteMenuLine(1, 8, page.menuLine1);
  for (const PageLine& line : page.lines) WriteMenuLine(line.line, line.size, line.text);
  if (page.drawAfter) page.drawAfter();
}

void ShowIntroduction() {
  uint8_t currentPage = 1;
  bool redraw = true;
  bool leave = false;
  while (!leave) {
    if (redraw) DrawPage(currentPage);
    uint8_t k = ReadMenuKey(23);
    redraw = true;
    if (k == 0) {
      leave = true;
    } else if (k == 15) {  // Bild auf
      if (currentPage > 1)
        --currentPage;
      else
        redraw = false;
    } else if (k == 23) {  // Bild ab
      if (currentPage < IntroPageCount)
        ++currentPage;
      else
        redraw = false;
    } else {
      redraw = false;
    }
  }
  ClearWorkArea();
}

void ShowCredits() {
  OpenWindow(140, 300, 490, 420, CreditsSlot);
  for (uint8_t i = 0; i < 6; ++i) WriteWindowLine(i, 6, CreditsSlot, CreditLine(i));
  int n = 0;
  do {
    n %= 4;
    const std::vector<uint8_t>& image = RegisteredImage(n + 1);
    if (image.size() >= 4) PutImage(ScreenX(140 + 20), ScreenY(300 + 20), image.data(), CopyPut);
    ++n;
    Delay(175);
  } while (!KeyPressed());
  CloseWindow(CreditsSlot);
}

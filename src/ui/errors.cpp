// The numbered error messages and the error window that shows them.
#include "ui/errors.h"

#include <string>

#include "screen/windows.h"
#include "text/texts.h"
#include "ui/input.h"

namespace {

// The layout of one message: which lines it has (texts "error.N.1" to
// "error.N.3"); `argument` puts the text argument in line 2 at `argumentSize`.
struct MessageLayout {
  bool line1, line2, line3;
  bool argument;
  uint8_t argumentSize;
};

// Messages 1..18 (index 0 is number 1).
constexpr MessageLayout messages[18] = {
    // clang-format off
    {true, false, true, true, 8},   {false, true, true, false, 7},
    {true, false, true, true, 8},   {false, true, true, false, 7},
    {true, false, true, true, 8},   {false, true, true, false, 7},
    {false, true, true, false, 7},  {true, false, true, true, 8},
    {true, false, true, true, 8},   {true, false, true, true, 8},
    {true, false, true, true, 8},   {true, true, true, false, 7},
    {true, true, true, false, 7},   {true, true, true, false, 7},
    {true, true, true, false, 7},   {false, true, true, false, 7},
    {true, true, true, false, 7},   {true, false, true, true, 7},
    // clang-format on
};

// Line `line` (1..3) of message `number`, "" for a line it does not have.
std::string LineText(uint8_t number, int line) {
  const MessageLayout& m = messages[number - 1];
  const bool has = line == 1 ? m.line1 : line == 2 ? m.line2 : m.line3;
  if (!has) return "";
  return Tx("error." + std::to_string(number) + "." + std::to_string(line));
}

// Size of the title, the message lines and the hint line.
constexpr uint8_t TitleSize = 9, MessageSize = 7, HintSize = 6;
// The hint stands right of the window's middle: 38 blanks, then "<ESC>".
const std::string escHint = std::string(38, ' ') + "<ESC>";

}  // namespace

ErrorMessage ErrorMessageFor(uint8_t number, const std::string& text) {
  ErrorMessage message;
  if (number < 1 || number > 18) return message;
  const MessageLayout& m = messages[number - 1];
  message.lines[0] = LineText(number, 1);
  message.lines[1] = m.argument ? text : LineText(number, 2);
  message.lines[2] = LineText(number, 3);
  message.argumentSize = m.argumentSize;
  return message;
}

void ShowError(ErrorNumber number, const std::string& text) {
  const std::string argument = text;
  OpenWindow(50, 45, 400, 140, ErrorSlot);
  WriteWindowLine(0, TitleSize, ErrorSlot, Tx("error.title"));
  WriteWindowLine(4, HintSize, ErrorSlot, escHint);
  if (number >= 1 && number <= 18) {
    const MessageLayout& m = messages[number - 1];
    if (m.line1) WriteWindowLine(1, MessageSize, ErrorSlot, LineText(number, 1));
    if (m.argument)
      WriteWindowLine(2, m.argumentSize, ErrorSlot, argument);
    else
      WriteWindowLine(2, MessageSize, ErrorSlot, LineText(number, 2));
    WriteWindowLine(3, MessageSize, ErrorSlot, LineText(number, 3));
  }
  // Only ESC ends the wait; Ctrl+F1 shows the credits in between.
  while (ReadMenuKey(0) != 0) {
  }
  CloseWindow(ErrorSlot);
}

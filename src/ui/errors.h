// The numbered error messages in the error window.
#pragma once
#include <cstdint>
#include <string>

#include "core/error_numbers.h"

// Shows error `number` (1..18) with its text argument until ESC.
void ShowError(ErrorNumber number, const std::string& text);

// The three message lines of an error number ("" for an empty line; a line
// that shows the text argument holds it). For tests and the batch runner.
struct ErrorMessage {
  std::string lines[3];
  uint8_t argumentSize = 7;  // text size of line 2 when it is the text argument
};
ErrorMessage ErrorMessageFor(uint8_t number, const std::string& text);

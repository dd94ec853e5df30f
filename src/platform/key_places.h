// Key names in the texts the program draws ("<F2>Schritt", "<ESC> Hauptmenue",
// "<F5> <-IP-> <F6>", "<Taste>"), so that the front ends can press a key when
// its name is clicked or tapped. The places come from the drawing itself.
#pragma once
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/keymap.h"

// One key name as drawn: its key and the ink of its label, the name in angle
// brackets with the words after it up to the next name or a double blank.
struct KeyLabel {
  KeyId key = KeyId::None;
  InkBox box;
};

// The key of a name between angle brackets: F1..F10, ESC, PGUP, PGDN (any case);
// "Taste" / "Key" (press any key) is Enter; KeyId::None for anything else.
KeyId KeyOfName(const std::u32string& name);
// The labels of a text laid out with one ink box per code point.
std::vector<KeyLabel> KeyLabelsOf(const std::u32string& text, const std::vector<InkBox>& inks);

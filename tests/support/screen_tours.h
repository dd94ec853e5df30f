// The tour through every menu, help menu, topic, introduction page, error
// window, the editor and Schritt that the screen tests take: key chunks, a
// screen after each.
#pragma once
#include <vector>

struct Tour {
  const char* name;
  bool ega;
  std::vector<const char*> chunks;  // a screen is looked at after each chunk
};

// A program of a few instructions typed through ERSTELLEN and the editor.
#define CREATE_PROGRAM                                                                          \
  "F2 F2 ENTER F3", "F2 \"mov a,0c\" ENTER", "F2 \"mov b,90\" ENTER", "F2 \"mov [b],a\" ENTER", \
      "F2 \"add a,b\" ENTER", "F2 \"jnz 01\" ENTER", "ESC"

inline const std::vector<Tour> kTours = {
    // clang-format off
    {"main-help", false, {"", "F1", "F2", "F3", "F4", "ESC", "ESC", "\"n\""}},
    {"exit", false, {"ESC", "\"j\""}},
    {"file-help", false, {"F2", "F1", "F2", "F3", "F4", "F5", "ESC", "ESC"}},
    {"editor",
     false,
     {"F2 F2 ENTER", "F3", "F1", "F2", "F3", "F4", "F5", "F6", "ESC", "F2", "\"mov a,0c\" ENTER",
      "F2 \"xyz\" ENTER", "ESC", "F4", "\"80:12\" ENTER", "F4 \"7f:00\" ENTER", "ESC",
      "F4 \"80:zz\" ENTER", "ESC", "F3", "F5", "F6", "ESC", "ESC"}},
    {"command-help", false, {"F3", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "ESC"}},
    {"schritt",
     false,
     {CREATE_PROGRAM, "ESC F3", "F2", "SPACE", "SPACE", "SPACE", "SPACE", "SPACE", "SPACE",
      "SPACE", "F2 SPACE SPACE SPACE SPACE SPACE SPACE", "F2 SPACE SPACE SPACE SPACE SPACE SPACE",
      "F2 SPACE SPACE SPACE SPACE SPACE SPACE SPACE SPACE SPACE SPACE"}},
    {"befehl",
     false,
     {CREATE_PROGRAM, "ESC F3", "F3", "F3", "F3", "F3", "F3", "F3", "F8", "F5", "F6", "F4",
      "\"inc b\" ENTER", "F2 SPACE SPACE SPACE SPACE SPACE", "F7", "\"A:12\" ENTER", "F7",
      "\"X:12\" ENTER", "ESC", "F7 \"B:ZZ\" ENTER", "ESC", "F4 \"foo\" ENTER", "ESC", "ESC",
      "ESC", "\"j\"", "\"n\""}},
    {"intro",
     false,
     {"F4", "PGDN", "PGDN", "PGDN", "PGDN", "SPACE", "SPACE", "PGDN", "PGDN", "PGDN", "PGDN",
      "PGDN", "PGDN", "PGDN", "PGDN", "PGDN", "PGDN", "PGDN", "PGUP", "ESC"}},
    {"intro-zoom",
     false,
     {"F1 F1", "PGDN", "PGDN", "PGDN", "PGDN", "SPACE", "SPACE", "PGDN", "PGDN", "PGDN", "PGDN",
      "PGDN", "PGDN", "PGDN", "PGDN", "PGDN", "PGDN", "ESC", "ESC"}},
    {"files",
     false,
     {"F2 F4", "\"/nosuchdir/*.cpu\" ENTER", "ESC", "\"/nosuchdir/x.txt\" ENTER", "ESC", "ESC",
      "F5", "ESC", "F2", "\"/nosuchdir/prog\" ENTER", "F5", "ENTER", "ESC", "F4", "\"j\"",
      "BKSP BKSP BKSP BKSP BKSP BKSP BKSP BKSP BKSP BKSP BKSP BKSP BKSP BKSP BKSP \"/\" ENTER",
      "ESC", "F2", "\"j\" ENTER", "ESC", "ESC", "\"j\"", "\"j\"", "ENTER", "ESC"}},
    {"errors",
     false,
     {"F3", "F3", "ESC", "F2", "ESC", "F4 \"jmp 00\" ENTER", "F3", "ESC", "F4 \"mov [80],a\" ENTER",
      "F7 \"A:90\" ENTER", "F3", "F4 \"mov a,[b]\" ENTER F3", "F7 \"B:10\" ENTER F4 \"mov [b],a\" ENTER F3", "ESC",
      "F4 \"jmp 50\" ENTER F3", "ESC", "ESC", "F2 F5", "ESC"}},
    {"credits", false, {"CTRL+F1", "ESC", "F2 CTRL+F1", "F1", "ESC", "ESC"}},
    {"ega-tour",
     true,
     {"", "F1 F2", "ESC ESC", CREATE_PROGRAM, "ESC F3", "F2", "SPACE", "SPACE", "SPACE", "F1",
      "F1", "PGDN", "ESC ESC", "ESC", "F4", "PGDN PGDN", "ESC", "CTRL+F1", "ESC", "ESC", "\"j\"",
      "\"n\""}},
    // clang-format on
};

#undef CREATE_PROGRAM

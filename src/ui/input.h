// All keyboard input: menu keys, text lines, yes/no, key waits.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

// What a menu's key wait takes besides ESC and F1..Fn: a plain key handed over
// on the spot (the wait goes on) and further extended keys, each answered with
// a number above n (0: not a key of the menu).
struct MenuKeyExtras {
  void (*plainKey)(uint8_t key) = nullptr;
  uint8_t (*extendedKey)(uint8_t code) = nullptr;
};
// 0 for ESC, k for the extended key 3Ah + k (1 <= k <= n), or what `extras` answer;
// Ctrl+F1 calls the credits handler.
uint8_t ReadMenuKey(uint8_t n, const MenuKeyExtras& extras = {});
// The procedure Ctrl+F1 calls in a menu (the credits, installed at start); nullptr: none.
void SetCreditsHandler(void (*handler)());
// Reads a line in menu line `line` (upper-cased, 22h..7Ah, at most maxLength) until Enter;
// PgUp (-1) and PgDn (+1) go to `page` while the line is read, if one is given.
std::string ReadLine(uint8_t line, uint8_t maxLength, const std::string& preset,
                     const std::function<void(int)>& page = nullptr);
// True only for the lower-case yes key of the language ("j" in German).
bool AskYes();
// True when the byte is that yes key.
bool IsYesKey(uint8_t b);
// Waits for one keystroke and discards it.
void ReadKeystroke();
// Waits until a key is available and leaves it unread.
void WaitForKeystroke();

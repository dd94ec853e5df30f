// The sixteen-page introduction and the credits window.
#pragma once
#include <string>

void ShowIntroduction();
void ShowCredits();

constexpr int IntroPageCount = 16;
// Menu line 0 of page n: "Einführung zur Benutzung des Programms  (Seite n/16)".
std::string IntroTitle(int page);
// The six credit lines (48 characters each).
extern const char* const creditLines[6];

// The sixteen-page introduction and the credits window.
#pragma once
#include <string>

void ShowIntroduction();
void ShowCredits();

constexpr int IntroPageCount = 16;
// Menu line 0 of page n: "Einführung zur Benutzung des Programms  (Seite n/16)".
std::string IntroTitle(int page);
// Credit line n (0..5; 48 characters each), in the language in use.
const std::string& CreditLine(int n);

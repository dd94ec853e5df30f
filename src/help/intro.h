// The sixteen-page introduction and the credits window.
#pragma once

void ShowIntroduction();
void ShowCredits();

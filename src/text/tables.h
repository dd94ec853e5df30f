// The language tables, one set per language (used by texts.cpp and the tables test).
#pragma once
#include <span>

#include "text/texts.h"

extern const std::span<const TextEntry> deUiTexts, deHelpTexts, deIntroTexts, deTaskTexts;
extern const std::span<const TextEntry> enUiTexts, enHelpTexts, enIntroTexts, enTaskTexts;

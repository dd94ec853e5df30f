#include "text/tables.h"
namespace { constexpr TextEntry texts[] = {{"help.placeholder", ""}}; }
const std::span<const TextEntry> deIntroTexts = texts;

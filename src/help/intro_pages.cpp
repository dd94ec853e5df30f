// Page contents of the introduction: for each page its menu line 1, its text
// lines 3..20 with their sizes, and the parts of the block diagram it draws.
// The layout names text keys; the pages shown hold the texts of the language in use.
#include "help/intro_pages.h"

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/machine.h"
#include "diagram/blocks.h"
#include "diagram/fields.h"
#include "diagram/standard_diagram.h"
#include "edit/memwindows.h"
#include "screen/graphics_setup.h"
#include "text/texts.h"
#include "ui/input.h"

constexpr const char* standardMenuKey = "intro.menu.standard";

namespace {

// Shared by pages 14 to 16: the HILFE item, word for word.
constexpr const char* hilfe7 = "intro.help.7";
constexpr const char* hilfe8 = "intro.help.8";
constexpr const char* hilfe9 = "intro.help.9";
constexpr const char* hilfe10 = "intro.help.10";
// Shared by pages 15 and 16.
constexpr const char* choiceLine = "intro.choice";

constexpr PageLine page1[] = {
    // clang-format off
    {3, 8, "intro.p1.3"},
    {4, 8, "intro.p1.4"},
    {5, 8, "intro.p1.5"},
    {6, 8, "intro.p1.6"},
    {7, 8, "intro.p1.7"},
    {8, 8, "intro.p1.8"},
    {9, 8, "intro.p1.9"},
    {10, 8, "intro.p1.10"},
    {11, 8, "intro.p1.11"},
    {13, 8, "intro.p1.13"},
    {14, 8, "intro.p1.14"},
    {15, 8, "intro.p1.15"},
    {16, 10, "intro.p1.16"},
    {17, 8, "intro.p1.17"},
    {18, 8, "intro.p1.18"},
    {19, 8, "intro.p1.19"},
    // clang-format on
};
constexpr PageLine page2[] = {
    // clang-format off
    {3, 8, "intro.p2.3"},
    {4, 8, "intro.p2.4"},
    {5, 8, "intro.p2.5"},
    {6, 9, "intro.p2.6"},
    {7, 8, "intro.p2.7"},
    {8, 8, "intro.p2.8"},
    {9, 8, "intro.p2.9"},
    {10, 8, "intro.p2.10"},
    {11, 8, "intro.p2.11"},
    {12, 8, "intro.p2.12"},
    {13, 8, "intro.p2.13"},
    {14, 8, "intro.p2.14"},
    {15, 8, "intro.p2.15"},
    {16, 8, "intro.p2.16"},
    {17, 8, "intro.p2.17"},
    {18, 8, "intro.p2.18"},
    {19, 8, "intro.p2.19"},
    {20, 8, "intro.p2.20"},
    // clang-format on
};
constexpr PageLine page3[] = {
    // clang-format off
    {3, 8, "intro.p3.3"},
    {4, 8, "intro.p3.4"},
    {5, 8, "intro.p3.5"},
    {6, 8, "intro.p3.6"},
    {7, 8, "intro.p3.7"},
    {8, 8, "intro.p3.8"},
    {9, 8, "intro.p3.9"},
    {10, 8, "intro.p3.10"},
    {11, 8, "intro.p3.11"},
    {12, 8, "intro.p3.12"},
    {13, 8, "intro.p3.13"},
    {14, 8, "intro.p3.14"},
    {15, 8, "intro.p3.15"},
    {16, 8, "intro.p3.16"},
    {17, 8, "intro.p3.17"},
    {18, 8, "intro.p3.18"},
    {19, 8, "intro.p3.19"},
    {20, 8, "intro.p3.20"},
    // clang-format on
};
constexpr PageLine page4[] = {
    // clang-format off
    {3, 10, "intro.p4.3"},
    {4, 8, "intro.p4.4"},
    {5, 8, "intro.p4.5"},
    {6, 9, "intro.p4.6"},
    {8, 9, "intro.p4.8"},
    {9, 8, "intro.p4.9"},
    {10, 8, "intro.p4.10"},
    {11, 8, "intro.p4.11"},
    {12, 8, "intro.p4.12"},
    {13, 8, "intro.p4.13"},
    {14, 8, "intro.p4.14"},
    {15, 8, "intro.p4.15"},
    {16, 8, "intro.p4.16"},
    // clang-format on
};
constexpr PageLine page6[] = {
    // clang-format off
    {3, 9, "intro.p6.3"},
    {4, 8, "intro.p6.4"},
    {5, 8, "intro.p6.5"},
    {6, 8, "intro.p6.6"},
    {7, 8, "intro.p6.7"},
    {8, 8, "intro.p6.8"},
    {9, 8, "intro.p6.9"},
    {10, 8, "intro.p6.10"},
    {11, 8, "intro.p6.11"},
    {12, 8, "intro.p6.12"},
    {14, 8, "intro.p6.14"},
    {15, 8, "intro.p6.15"},
    // clang-format on
};
constexpr PageLine page7[] = {
    // clang-format off
    {9, 8, "intro.p7.9"},
    {10, 9, "intro.p7.10"},
    {11, 8, "intro.p7.11"},
    {12, 8, "intro.p7.12"},
    {13, 8, "intro.p7.13"},
    {14, 8, "intro.p7.14"},
    {15, 8, "intro.p7.15"},
    {16, 8, "intro.p7.16"},
    {17, 8, "intro.p7.17"},
    {19, 8, "intro.p7.19"},
    // clang-format on
};
constexpr PageLine page8[] = {
    // clang-format off
    {3, 9, "intro.p8.3"},
    {4, 8, "intro.p8.4"},
    {5, 8, "intro.p8.5"},
    {6, 8, "intro.p8.6"},
    {7, 8, "intro.p8.7"},
    {8, 8, "intro.p8.8"},
    {9, 8, "intro.p8.9"},
    {11, 9, "intro.p8.11"},
    {12, 8, "intro.p8.12"},
    {13, 8, "intro.p8.13"},
    {14, 8, "intro.p8.14"},
    {15, 8, "intro.p8.15"},
    {16, 8, "intro.p8.16"},
    {17, 8, "intro.p8.17"},
    {18, 8, "intro.p8.18"},
    {19, 8, "intro.p8.19"},
    // clang-format on
};
constexpr PageLine page9[] = {
    // clang-format off
    {3, 9, "intro.p9.3"},
    {4, 8, "intro.p9.4"},
    {5, 8, "intro.p9.5"},
    {6, 8, "intro.p9.6"},
    {7, 8, "intro.p9.7"},
    {8, 8, "intro.p9.8"},
    {9, 9, "intro.p9.9"},
    {10, 8, "intro.p9.10"},
    {11, 8, "intro.p9.11"},
    {12, 8, "intro.p9.12"},
    {13, 9, "intro.p9.13"},
    {14, 8, "intro.p9.14"},
    {15, 8, "intro.p9.15"},
    {16, 9, "intro.p9.16"},
    {17, 8, "intro.p9.17"},
    {18, 8, "intro.p9.18"},
    // clang-format on
};
constexpr PageLine page10[] = {
    // clang-format off
    {3, 9, "intro.p10.3"},
    {4, 8, "intro.p10.4"},
    {5, 8, "intro.p10.5"},
    {6, 8, "intro.p10.6"},
    {7, 8, "intro.p10.7"},
    {8, 8, "intro.p10.8"},
    {9, 8, "intro.p10.9"},
    {10, 8, "intro.p10.10"},
    {11, 8, "intro.p10.11"},
    {12, 8, "intro.p10.12"},
    {13, 8, "intro.p10.13"},
    {15, 9, "intro.p10.15"},
    {16, 8, "intro.p10.16"},
    {17, 8, "intro.p10.17"},
    {18, 8, "intro.p10.18"},
    {19, 8, "intro.p10.19"},
    {20, 8, "intro.p10.20"},
    // clang-format on
};
constexpr PageLine page11[] = {
    // clang-format off
    {3, 9, "intro.p11.3"},
    {4, 8, "intro.p11.4"},
    {5, 8, "intro.p11.5"},
    {6, 8, "intro.p11.6"},
    {7, 8, "intro.p11.7"},
    {8, 8, "intro.p11.8"},
    {9, 8, "intro.p11.9"},
    {10, 8, "intro.p11.10"},
    {11, 8, "intro.p11.11"},
    {12, 8, "intro.p11.12"},
    {13, 8, "intro.p11.13"},
    {14, 8, "intro.p11.14"},
    {15, 8, "intro.p11.15"},
    {16, 8, "intro.p11.16"},
    {17, 8, "intro.p11.17"},
    {18, 8, "intro.p11.18"},
    {19, 8, "intro.p11.19"},
    {20, 8, "intro.p11.20"},
    // clang-format on
};
constexpr PageLine page13[] = {
    // clang-format off
    {3, 8, "intro.p13.3"},
    {4, 8, "intro.p13.4"},
    {5, 8, "intro.p13.5"},
    {7, 8, "intro.p13.7"},
    {8, 8, "intro.p13.8"},
    {9, 8, "intro.p13.9"},
    {10, 8, "intro.p13.10"},
    {11, 8, "intro.p13.11"},
    {12, 8, "intro.p13.12"},
    {13, 8, "intro.p13.13"},
    {14, 8, "intro.p13.14"},
    {15, 8, "intro.p13.15"},
    {16, 8, "intro.p13.16"},
    {17, 8, "intro.p13.17"},
    {18, 8, "intro.p13.18"},
    {19, 8, "intro.p13.19"},
    {20, 8, "intro.p13.20"},
    // clang-format on
};
constexpr PageLine page14[] = {
    // clang-format off
    {3, 9, "intro.p14.3"},
    {4, 8, "intro.p14.4"},
    {5, 8, "intro.p14.5"},
    {6, 8, "intro.p14.6"},
    {7, 8, hilfe7},
    {8, 8, hilfe8},
    {9, 8, hilfe9},
    {10, 8, hilfe10},
    {11, 8, "intro.p14.11"},
    {12, 8, "intro.p14.12"},
    {13, 8, "intro.p14.13"},
    {14, 8, "intro.p14.14"},
    {15, 8, "intro.p14.15"},
    {16, 8, "intro.p14.16"},
    {17, 8, "intro.p14.17"},
    {18, 8, "intro.p14.18"},
    {19, 8, "intro.p14.19"},
    {20, 8, "intro.p14.20"},
    // clang-format on
};
constexpr PageLine page15[] = {
    // clang-format off
    {3, 9, "intro.p15.3"},
    {4, 8, choiceLine},
    {5, 8, "intro.p15.5"},
    {7, 8, hilfe7},
    {8, 8, hilfe8},
    {9, 8, hilfe9},
    {10, 8, hilfe10},
    {11, 8, "intro.p15.11"},
    {12, 8, "intro.p15.12"},
    {13, 8, "intro.p15.13"},
    {14, 8, "intro.p15.14"},
    {15, 8, "intro.p15.15"},
    {16, 8, "intro.p15.16"},
    {17, 8, "intro.p15.17"},
    {18, 8, "intro.p15.18"},
    {19, 8, "intro.p15.19"},
    {20, 8, "intro.p15.20"},
    // clang-format on
};
constexpr PageLine page16[] = {
    // clang-format off
    {3, 9, "intro.p16.3"},
    {4, 8, choiceLine},
    {5, 8, "intro.p16.5"},
    {7, 8, hilfe7},
    {8, 8, hilfe8},
    {9, 8, hilfe9},
    {10, 8, hilfe10},
    {11, 8, "intro.p16.11"},
    {12, 8, "intro.p16.12"},
    {13, 8, "intro.p16.13"},
    {14, 8, "intro.p16.14"},
    {15, 8, "intro.p16.15"},
    {16, 8, "intro.p16.16"},
    {17, 8, "intro.p16.17"},
    {18, 8, "intro.p16.18"},
    {19, 8, "intro.p16.19"},
    {20, 8, "intro.p16.20"},
    // clang-format on
};

// Page 3: example contents of the two memory windows (a fixed picture, not the
// machine's memory).
struct ExampleCodeLine {
  uint8_t address;
  uint16_t opcodeWord;
  const char* text;
};
constexpr ExampleCodeLine exampleCode[] = {
    {0x0A, 0x4300, "MOV A,00"}, {0x0C, 0x4B90, "MOV B,90"}, {0x0E, 0x0045, "MOV [B],A"},
    {0x0F, 0x0022, "INC B"},    {0x10, 0x00EC, "CMP B,C"},  {0x11, 0x130C, "JNZ 0C"},
    {0x13, 0x0046, "MOV A,D"},  {0x14, 0x0036, "NOT D"},    {0x12, 0x00FB, "CMP D,00"},
    {0x13, 0x0F7D, "JS 7D"},    {0x14, 0x0020, "INCA"},
};
constexpr uint8_t exampleData[16][8] = {
    // clang-format off
    {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08},
    {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10},
    {}, {}, {},
    {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08},
    {},
    {0x0A, 0x14, 0x1E, 0x28, 0x32, 0x3C, 0x46, 0x50},
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},
    {}, {}, {}, {}, {}, {}, {},
    // clang-format on
};

void DrawPlainMemory() { DrawMemoryBlock(MemoryPlain, 10, 65); }

void DrawExampleMemory() {
  DrawMemoryBlock(MemoryWindowsBlack, 10, 65);
  uint8_t line = 0;
  for (const ExampleCodeLine& code : exampleCode)
    DrawCodeLine(false, line++, code.address, code.opcodeWord, code.text);
  for (uint8_t k = 0; k < 16; ++k)
    DrawDataLine(0, k, uint8_t(DatensegmentStart + DatensegmentLineBytes * k), exampleData[k]);
}

void DrawGreyControlUnit() { DrawControlUnit(GreyLook, 15, 400); }

// Page 5 shows the three buses one after the other, a key press apart.
void RevealBuses() {
  WriteMenuLine(1, 8, Tx("intro.p5.wait"));
  DrawControlUnit(ActiveLook, 15, 390);
  WriteMenuLine(3, 8, Tx("intro.p5.3"));
  WriteMenuLine(4, 8, Tx("intro.p5.4"));
  DrawDataBus(ActiveLook);
  ReadKeystroke();
  WriteMenuLine(6, 8, Tx("intro.p5.6"));
  WriteMenuLine(7, 8, Tx("intro.p5.7"));
  WriteMenuLine(8, 8, Tx("intro.p5.8"));
  DrawAddressBus(ActiveLook);
  DrawDataBus(GreyLook);
  ReadKeystroke();
  WriteMenuLine(1, 8, Tx(standardMenuKey));
  WriteMenuLine(10, 8, Tx("intro.p5.10"));
  WriteMenuLine(11, 8, Tx("intro.p5.11"));
  DrawControlBus(ActiveLook);
  DrawAddressBus(GreyLook);
}

void DrawGreyRegisters() { DrawRegisterBlock(GreyLook, 10, 200); }

void DrawAccumulator() {
  DrawAluBlock(0, 45, 101);
  DrawRegisterBlock(ActiveLook, 235, 124);
  ShowRegister(0, 0xC8);
  DrawDataPaths(ActiveLook);
  ShowAluField(0, 0xC8);
}

void DrawWorkingRegisters() {
  DrawRegisterBlock(ActiveLook, 10, 200);
  ShowRegister(1, 0x73);
  ShowRegister(2, 0x9B);
  ShowRegister(3, 0x21);
  ShowRegister(6, 0x05);
}

void DrawFlagRegister() {
  DrawRegisterBlock(ActiveLook, 10, 200);
  ShowRegister(4, 0x81);
}

void DrawInstructionPointer() {
  DrawRegisterBlock(ActiveLook, 10, 200);
  ShowRegister(5, 0x1E);
}

void DrawAlu() {
  DrawAluBlock(AluActive, 10, 200);
  ShowAluField(0, 0x91);
  ShowAluField(1, 0x2D);
  ShowAluField(2, '+');
}

void DrawWholeDiagram() {
  DrawScreenFrame();
  DrawStandardDiagram({.aluMode = AluActive, .memoryY = 64, .paths = PathsOrder::OverBuses});
}

void ShowExampleFileName() { ShowFileName(Tx("intro.fileName")); }

const IntroPage pages[16] = {
    {"intro.menu.first", page1, nullptr, nullptr, nullptr},
    {standardMenuKey, page2, nullptr, DrawPlainMemory, nullptr},
    {standardMenuKey, page3, nullptr, DrawExampleMemory, nullptr},
    {standardMenuKey, page4, nullptr, DrawGreyControlUnit, nullptr},
    {standardMenuKey, {}, nullptr, nullptr, RevealBuses},
    {standardMenuKey, page6, nullptr, DrawGreyRegisters, nullptr},
    {standardMenuKey, page7, DrawAccumulator, nullptr, nullptr},
    {standardMenuKey, page8, nullptr, DrawWorkingRegisters, nullptr},
    {standardMenuKey, page9, nullptr, DrawFlagRegister, nullptr},
    {standardMenuKey, page10, nullptr, DrawInstructionPointer, nullptr},
    {standardMenuKey, page11, nullptr, DrawAlu, nullptr},
    {"intro.p12.menu", {}, nullptr, DrawWholeDiagram, nullptr},
    {standardMenuKey, page13, nullptr, nullptr, nullptr},
    {standardMenuKey, page14, nullptr, nullptr, nullptr},
    {standardMenuKey, page15, nullptr, ShowExampleFileName, nullptr},
    {"intro.menu.last", page16, nullptr, nullptr, nullptr},
};

// The pages with their keys replaced by the texts of one language.
struct ResolvedPages {
  std::array<std::vector<PageLine>, 16> lines;
  std::array<IntroPage, 16> pages;
};

std::unique_ptr<ResolvedPages> ResolveAll() {
  auto r = std::make_unique<ResolvedPages>();
  for (int i = 0; i < 16; ++i) {
    const IntroPage& layout = pages[i];
    for (const PageLine& line : layout.lines)
      r->lines[i].push_back({line.line, line.size, Tx(line.text).c_str()});
    r->pages[i] = layout;
    r->pages[i].menuLine1 = Tx(layout.menuLine1).c_str();
    r->pages[i].lines = r->lines[i];
  }
  return r;
}

int PageIndex(int page) { return page < 1 || page > 16 ? 0 : page - 1; }

}  // namespace

const char* StandardPageMenuLine() { return Tx(standardMenuKey).c_str(); }

const IntroPage& IntroPageContent(int page) {
  static std::mutex guard;
  static std::map<std::string, std::unique_ptr<ResolvedPages>> byLanguage;
  std::lock_guard lock(guard);
  std::unique_ptr<ResolvedPages>& slot = byLanguage[LanguageCode()];
  if (!slot) slot = ResolveAll();
  return slot->pages[PageIndex(page)];
}

const IntroPage& IntroPageLayout(int page) { return pages[PageIndex(page)]; }

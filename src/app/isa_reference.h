// The instruction reference: every instruction form the editor and --asm
// accept, with its opcode, length, flags and micro steps, made from the
// core's own tables, as plain text (--isa), a Markdown table (README) and a
// data file for the web page's reference panel.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One instruction form.
struct IsaEntry {
  uint8_t opcode = 0;
  std::string form;  // "MOV A,nn"
  int length = 1;
  std::string flags;                               // "CY ZR NG", "-", "(liest ZR)"
  std::vector<std::vector<std::string>> cycles;    // micro-step texts per cycle 1..4
  std::vector<std::vector<std::string>> notTaken;  // conditional jumps: the plan without the jump
};

// Every form the parser accepts, by opcode, with its texts in the language in use.
std::vector<IsaEntry> IsaEntries();
// The reference as plain text lines, in the language in use.
std::string IsaText();
// The reference as a Markdown table, in the language in use.
std::string IsaMarkdown();
// The page's data file: both languages' reference as one JavaScript assignment.
std::string IsaWebData();

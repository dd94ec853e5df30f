// Source text of the assembler: its lines, and how a message shows a piece of it.
#pragma once
#include <string>
#include <vector>

// The lines of a source: a UTF-8 byte order mark at the start is skipped;
// a line ends at LF, CR LF or a lone CR.
std::vector<std::string> SourceLines(const std::string& text);
// A text as a message shows it: control bytes and bytes that are no UTF-8 as
// \xHH, a tab as \t, cut after 60 characters with "...".
std::string EchoText(const std::string& s);

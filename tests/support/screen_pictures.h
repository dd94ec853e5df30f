// Pictures for the screen digest tests. A digest holds no picture, so the
// picture of every digest that was as recorded is kept in the build tree (by
// its digest); when a digest differs, the picture got, the kept picture of
// the recorded digest and a picture of their differences go into an output
// folder that the failure message names: build/test_output/screens/failed,
// or the folder CPUSIM_FAILED_SCREENS names.
#pragma once
#include <string>

class HeadlessSession;

// Keeps the session's picture as the picture of `digest` (written once per
// digest) and removes what an earlier failure of `name` left in the output folder.
void KeepScreenPicture(const HeadlessSession& s, const std::string& name,
                       const std::string& digest);
// Writes NAME-got.png and, when a picture of `expectedDigest` is kept,
// NAME-expected.png and NAME-diff.png (the got picture in greys, the pixels
// that differ in red) into the output folder; returns a text for the failure
// message that names the files.
std::string WriteFailedScreen(const HeadlessSession& s, const std::string& name,
                              const std::string& expectedDigest);
// Writes the session's state record as NAME-state.json into the output
// folder; returns its path.
std::string WriteFailedState(const HeadlessSession& s, const std::string& name);

// The user's programs folder ~/cpusim, where the desktop entry and make run start the window.
#pragma once
#include <string>

// The folder of lesson programs that belongs to this program file: examples/ beside
// it (the build tree) or ../share/cpusim/examples (an install); empty when neither exists.
std::string LessonsFolderOf(const std::string& programFile);
// The path of the running program file (/proc/self/exe); empty when unknown.
std::string RunningProgramFile();
// Makes `folder` if missing and gives it every lesson program of `lessons` it was never
// given: a lesson is copied only while no file of its name is there, and noted in the
// folder's .lessons, so a changed or deleted one is never written again. False with the
// reason in `error` when the folder cannot be made; a lesson that cannot be copied is skipped.
bool PrepareUserFolder(const std::string& folder, const std::string& lessons, std::string& error);
// ~/cpusim of the user running the program; empty when the home folder is unknown.
std::string UserFolderPath();

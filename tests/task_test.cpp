// Tasks: reading task files, checking programs against their cases, the
// reports of --check, and the tasks of examples/aufgaben.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/batch.h"
#include "app/task_page.h"
#include "core/task.h"
#include "core/task_check.h"
#include "edit/task_file.h"
#include "edit/task_report.h"
#include "support/program_files.h"
#include "text/texts.h"

namespace {

const std::string Aufgaben = std::string(CPUSIM_SOURCE_DIR) + "/examples/aufgaben/";

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::array<uint8_t, 256> Image(const std::vector<uint8_t>& code, const DataBytes& data = {}) {
  const std::vector<uint8_t> bytes = ProgramImage(code, data);
  std::array<uint8_t, 256> image{};
  std::copy(bytes.begin(), bytes.end(), image.begin());
  return image;
}

Task Parse(const std::string& text) {
  Task task;
  std::string error;
  EXPECT_TRUE(ParseTask("T.AUF", text, task, error)) << error;
  return task;
}

// MOV A,[80]; ADD A,[81]; MOV [82],A
const std::vector<uint8_t> kSum = {0x47, 0x80, 0x67, 0x81, 0x3B, 0x82};
const char* kSumTask =
    "; the sum of two bytes\n"
    "title: Summe\r\n"
    "title.en: Sum\n"
    "text: Addiere 80 und 81.\n"
    "text: Schreibe nach 82.\n"
    "text.en: Add 80 and 81.\n"
    "steps: 50\n"
    "\n"
    "case: [80]=03 [81]=04 => Programmende [82]=07\n"
    "hidden: [80]=ff [81]=1 => programmende [82]=00 a=00\n";

TEST(TaskFile, ReadsEveryKeyAndCase) {
  const Task task = Parse(kSumTask);
  EXPECT_EQ(task.titles.at("de"), "Summe");
  EXPECT_EQ(task.titles.at("en"), "Sum");
  EXPECT_EQ(task.texts.at("de"), "Addiere 80 und 81.\nSchreibe nach 82.");
  EXPECT_EQ(task.steps, 50);
  ASSERT_EQ(task.cases.size(), 2u);
  const TaskCase& hidden = task.cases[1];
  EXPECT_TRUE(hidden.hidden);
  EXPECT_EQ(hidden.line, 10);
  EXPECT_EQ(hidden.error, 0);
  ASSERT_EQ(hidden.given.size(), 2u);
  EXPECT_EQ(TaskValueText(hidden.given[0]), "[80]=FF");
  EXPECT_EQ(TaskValueText(hidden.given[1]), "[81]=01");
  ASSERT_EQ(hidden.expected.size(), 2u);
  EXPECT_EQ(TaskValueText(hidden.expected[1]), "A=00");
}

TEST(TaskFile, TitleAndTextFollowTheLanguageAndFallBackToGerman) {
  const Task task =
      Parse("title: Summe\ntitle.en: Sum\ntext: Nur deutsch\ncase: => Programmende\n");
  EXPECT_EQ(TaskTitle(task), "Summe");
  SetLanguage("en");
  EXPECT_EQ(TaskTitle(task), "Sum");
  EXPECT_EQ(TaskText(task), "Nur deutsch");
}

TEST(TaskFile, EndsAndValuesInTheWordsOfTheExpectLines) {
  const Task task = Parse(
      "case: A=01 B=80 C=ff D=7 F=09 [80]=01 [FF]=02 => Fehler 15 A=55 B=7F IP=05 [7F]=00\n"
      "case: => Fehler 13\n");
  const TaskCase& c = task.cases[0];
  EXPECT_EQ(c.error, 15);
  EXPECT_EQ(c.given.size(), 7u);
  EXPECT_EQ(TaskValueText(c.expected[2]), "IP=05");
  EXPECT_EQ(TaskValueText(c.expected[3]), "[7F]=00");
  EXPECT_EQ(task.cases[1].error, 13);
  EXPECT_EQ(task.steps, kTaskDefaultSteps);
}

TEST(TaskFile, BadLinesAreReportedWithFileAndLineAndNothingIsKept) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      // clang-format off
      {"titel: x\n", "T.AUF:1: unbekanntes Schlüsselwort \"titel\" (bekannt: title, text, steps, case, hidden)"},
      {"title.fr: x\ncase: => Programmende\n", "T.AUF:1: unbekanntes Schlüsselwort \"title.fr\""},
      {"\n\ncase [80]=01 => Programmende\n", "T.AUF:3: erwartet SCHLÜSSELWORT: WERT"},
      {"case: [80]=01 Programmende\n", "T.AUF:1: dem Fall fehlt =>"},
      {"case: => Programmende => Programmende\n", "T.AUF:1: der Fall hat mehr als ein =>"},
      {"case: [80]=1G => Programmende\n", "T.AUF:1: \"[80]=1G\": HH ist kein Hexadezimalwert 00..FF"},
      {"case: [80]=100 => Programmende\n", "T.AUF:1: \"[80]=100\": HH ist kein"},
      {"case: [80]= => Programmende\n", "T.AUF:1: \"[80]=\": HH ist kein"},
      {"case: [100]=01 => Programmende\n", "T.AUF:1: \"[100]=01\": AA ist keine Adresse 00..FF"},
      {"case: [7F]=01 => Programmende\n", "T.AUF:1: \"[7F]=01\": vor => sind nur Bytes des Datensegments"},
      {"case: IP=05 => Programmende\n", "T.AUF:1: \"IP=05\": vor => sind nur A, B, C, D, F und [80]..[FF]"},
      {"case: => Programmende E=01\n", "T.AUF:1: \"E=01\": nach => sind nur A, B, C, D, F, IP"},
      {"case: A01 => Programmende\n", "T.AUF:1: \"A01\" ist keine Angabe R=HH oder [AA]=HH"},
      {"case: A=01 a=02 => Programmende\n", "T.AUF:1: \"a=02\": dieser Wert ist im Fall schon angegeben"},
      {"case: => [82]=07\n", "T.AUF:1: nach => fehlt, wie der Lauf endet"},
      {"case: => Programmende Fehler 13\n", "T.AUF:1: der Fall nennt mehr als ein Ende"},
      {"case: => Fehler 12\n", "T.AUF:1: \"Fehler 12\": ein Lauf endet nur mit Fehler 13, 14 oder 15"},
      {"case: => Fehler\n", "T.AUF:1: \"Fehler \": ein Lauf endet nur"},
      {"case: => Fehler 16\n", "T.AUF:1: \"Fehler 16\": ein Lauf endet nur"},
      {"case: => Fehler 1x\n", "T.AUF:1: \"Fehler 1x\": ein Lauf endet nur"},
      {"case: => Fehler 015\n", "T.AUF:1: \"Fehler 015\": ein Lauf endet nur"},
      {"steps: 0\ncase: => Programmende\n", "T.AUF:1: steps: \"0\" ist keine Zahl von 1 bis 1000000"},
      {"steps: 1000001\n", "T.AUF:1: steps: \"1000001\" ist keine Zahl"},
      {"steps: 12x\n", "T.AUF:1: steps: \"12x\""},
      {"steps: -5\n", "T.AUF:1: steps: \"-5\""},
      {"steps: 99999999999999999999999\n", "T.AUF:1: steps: \"99999999999999999999999\""},
      {"steps: 5\nsteps: 6\n", "T.AUF:2: steps steht schon in Zeile 1"},
      {"title: a\nTitle: b\n", "T.AUF:2: title steht schon in Zeile 1"},
      {"title: a\xFF\n", "T.AUF:1: die Zeile ist kein UTF-8-Text"},
      {"title: a\xC3\n", "T.AUF:1: die Zeile ist kein UTF-8-Text"},
      {"title: a\xC0\xAF\n", "T.AUF:1: die Zeile ist kein UTF-8-Text"},
      {"title: a\n; no case\n", "T.AUF: die Aufgabe hat keinen Fall (case: oder hidden:)"},
      {"", "T.AUF: die Aufgabe hat keinen Fall"},
      // clang-format on
  };
  for (const auto& c : cases) {
    Task task;
    task.steps = 7;
    std::string error;
    EXPECT_FALSE(ParseTask("T.AUF", c.text, task, error)) << c.text;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave " << error;
    EXPECT_TRUE(task.cases.empty() && task.titles.empty() && task.steps == kTaskDefaultSteps);
  }
}

TEST(TaskFile, NulInsideALineIsNoText) {
  Task task;
  std::string error;
  EXPECT_FALSE(
      ParseTask("T.AUF", std::string("title: a\0b\ncase: => Programmende\n", 32), task, error));
  EXPECT_EQ(error, "T.AUF:1: die Zeile ist kein UTF-8-Text");
}

TEST(TaskFile, MessagesInEnglish) {
  SetLanguage("en");
  Task task;
  std::string error;
  EXPECT_FALSE(ParseTask("T.AUF", "case: [80]=01\n", task, error));
  EXPECT_EQ(error, "T.AUF:1: the case has no =>");
}

TEST(TaskFile, AByteOrderMarkAndUmlautsAreText) {
  const Task task = Parse("\xEF\xBB\xBFtitle: Größer\ncase: => Programmende\n");
  EXPECT_EQ(task.titles.at("de"), "Größer");
}

TEST(TaskFile, ManyCasesAreRefusedBeyondTheLimit) {
  std::string text;
  for (std::size_t i = 0; i <= kTaskMaxCases; ++i) text += "case: => Programmende\n";
  Task task;
  std::string error;
  EXPECT_FALSE(ParseTask("T.AUF", text, task, error));
  EXPECT_EQ(error, "T.AUF:" + std::to_string(kTaskMaxCases + 1) + ": mehr als 1000 Fälle");
}

TEST(TaskCheck, EachCaseStartsFromTheProgramAsLoaded) {
  // MOV A,[80]; INC A; MOV [80],A: a case that leaked into the next would count on.
  const Task task = Parse(
      "case: => Programmende [80]=06 A=06 IP=06\n"
      "case: => Programmende [80]=06\n"
      "case: [80]=10 => Programmende [80]=11\n");
  const ProgramCheck check = CheckProgram(task, Image({0x47, 0x80, 0x20, 0x3B, 0x80}, {{0x80, 5}}));
  EXPECT_EQ(check.passed, 3);
  EXPECT_EQ(check.length, 5);
  EXPECT_EQ(check.maxInstructions, 3);
  EXPECT_EQ(check.cases[0].cycles, 12);
}

TEST(TaskCheck, RegistersAreSetAndTheRunEndsAsTheCaseSays) {
  const Task task = Parse(
      "steps: 10\n"
      "case: B=7F A=55 => Fehler 15 A=55 B=7F IP=01\n"  // MOV [B],A refused at once
      "case: B=90 A=55 => Programmende [90]=55 IP=02\n"
      "case: B=7F => Programmende\n"
      "case: B=90 => Fehler 15\n"
      "case: B=7F => Fehler 14\n");
  const ProgramCheck check = CheckProgram(task, Image({0x45}));
  EXPECT_TRUE(check.cases[0].passed);
  EXPECT_EQ(check.cases[0].end, CaseEnd::Refused);
  EXPECT_EQ(check.cases[0].error, 15);
  EXPECT_TRUE(check.cases[1].passed);
  EXPECT_FALSE(check.cases[2].passed);
  EXPECT_FALSE(check.cases[3].passed);
  EXPECT_FALSE(check.cases[4].passed);
  EXPECT_EQ(check.passed, 2);
}

TEST(TaskCheck, AProgramThatLoopsFailsAtTheStepLimit) {
  const Task task = Parse("steps: 250\ncase: => Programmende\n");
  const ProgramCheck check = CheckProgram(task, Image({0x20, 0x1B, 0x01}));  // INC A; JMP 01
  EXPECT_FALSE(check.cases[0].passed);
  EXPECT_EQ(check.cases[0].end, CaseEnd::StepLimit);
  EXPECT_EQ(check.cases[0].instructions, 250);
  const CheckedProgram p{"LOOP.CPU", "", check};
  EXPECT_EQ(CheckLine(task, p),
            "LOOP.CPU: 0/1 Fälle, Befehle 250, Mikroschritte 1500, Bytes 3; Fall 1 (Zeile "
            "2): erwartet Programmende, erhalten Schrittgrenze");
}

TEST(TaskReport, HiddenCasesCountButShowNoDetail) {
  const Task task = Parse(kSumTask);
  // MOV A,[80]; ADD A,[80]; MOV [82],A passes 03+04? No: 06. Hidden: FF+FF = FE.
  const CheckedProgram wrong{"W.CPU", "",
                             CheckProgram(task, Image({0x47, 0x80, 0x67, 0x80, 0x3B, 0x82}))};
  EXPECT_EQ(CheckLine(task, wrong),
            "W.CPU: 0/2 Fälle, Befehle 3, Mikroschritte 17, Bytes 6; Fall 1 (Zeile 9): "
            "erwartet Programmende [82]=07, erhalten Programmende [82]=06");
  // Only the hidden case fails: no detail at all.
  const Task onlyHidden = Parse(
      "case: [80]=01 [81]=01 => Programmende [82]=02\n"
      "hidden: [80]=02 [81]=03 => Programmende [82]=05\n");
  const CheckedProgram p{"H.CPU", "",
                         CheckProgram(onlyHidden, Image({0x47, 0x80, 0x67, 0x80, 0x3B, 0x82}))};
  EXPECT_EQ(CheckLine(onlyHidden, p), "H.CPU: 1/2 Fälle, Befehle 3, Mikroschritte 17, Bytes 6");
  const nlohmann::json json = nlohmann::json::parse(CheckJson(onlyHidden, {p}));
  const nlohmann::json& hidden = json[0]["results"][1];
  EXPECT_EQ(hidden, nlohmann::json::parse(R"({"case":2,"line":2,"hidden":true,"passed":false})"));
  EXPECT_FALSE(json[0].contains("failedCase"));
  EXPECT_EQ(json[0]["results"][0]["end"], "Programmende");
  EXPECT_EQ(json[0]["results"][0]["cycles"], 12);
  const std::string tasks = TaskJson(onlyHidden);
  EXPECT_EQ(tasks.find("05"), std::string::npos) << "a hidden case shows nothing: " << tasks;
  EXPECT_EQ(nlohmann::json::parse(tasks)["hidden"], 1);
}

TEST(TaskReport, CsvCellsStayCellsAndNoFormula) {
  const Task task = Parse(kSumTask);
  CheckedProgram p{"=cmd,\"x\".CPU", "keine Programmdatei (3 Bytes statt 256)", {}};
  EXPECT_EQ(CheckCsvRow(task, p),
            "\"'=cmd,\"\"x\"\".CPU\",0,2,,,,,,,keine Programmdatei (3 Bytes statt 256)\n");
  const nlohmann::json json = nlohmann::json::parse(CheckJson(task, {p}));
  EXPECT_EQ(json[0]["program"], "=cmd,\"x\".CPU");
  EXPECT_EQ(json[0]["passedAll"], false);
}

// --check through the tool: exit codes, folders, formats.
class CheckToolTest : public ::testing::Test {
 protected:
  struct Result {
    int code = -1;
    std::string out, err;
  };
  Result Check(const std::string& taskText, const std::vector<std::string>& programs,
               const std::string& format = "text") {
    CheckToolOptions options;
    options.taskPath = dir_ + "/T.AUF";
    std::ofstream(options.taskPath, std::ios::binary) << taskText;
    options.programs = programs;
    options.format = format;
    std::ostringstream out, err;
    Result r;
    r.code = RunCheckTool(options, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
  }
  std::string Program(const std::string& name, const std::vector<uint8_t>& code) {
    return WriteBytesFile(dir_, name, ProgramImage(code));
  }
  std::string dir_ = MakeTempDir();
};

TEST_F(CheckToolTest, ExitCodesForPassingFailingAndBadInput) {
  const std::string good = Program("GOOD.CPU", kSum);
  const std::string short_ = WriteBytesFile(dir_, "SHORT.CPU", {1, 2, 3});
  Result r = Check(kSumTask, {good});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, good + ": 2/2 Fälle, Befehle 3, Mikroschritte 17, Bytes 6\n");
  r = Check(kSumTask, {good, short_, dir_ + "/NONE.CPU"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find(short_ + ": keine Programmdatei (3 Bytes statt 256)\n"), std::string::npos);
  EXPECT_NE(r.out.find(dir_ + "/NONE.CPU: nicht lesbar ("), std::string::npos);
  r = Check("case: [80]=01\n", {good});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, dir_ + "/T.AUF:1: dem Fall fehlt =>\n");
  EXPECT_EQ(r.out, "");
  r = Check(kSumTask, {});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, "cpusim: keine Programmdatei angegeben\n");
}

TEST_F(CheckToolTest, AFolderStandsForItsProgramFilesInNameOrder) {
  const std::string class_ = dir_ + "/klasse";
  std::filesystem::create_directory(class_);
  WriteBytesFile(class_, "b.cpu", ProgramImage(kSum));
  WriteBytesFile(class_, "A.CPU", ProgramImage({0x20}));
  WriteBytesFile(class_, "notes.txt", {'x'});
  const Result r = Check(kSumTask, {class_}, "csv");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, CheckCsvHeader() + class_ +
                       "/A.CPU,0,2,1,3,1,1,Programmende [82]=07,Programmende [82]=00,\n" + class_ +
                       "/b.cpu,2,2,3,17,6,,,,\n");
  const std::string empty = dir_ + "/leer";
  std::filesystem::create_directory(empty);
  const Result none = Check(kSumTask, {empty});
  EXPECT_EQ(none.code, 2);
  EXPECT_EQ(none.err, "cpusim: " + empty + ": keine Programmdateien (.CPU) im Ordner\n");
}

TEST_F(CheckToolTest, JsonHoldsEveryProgramAndCase) {
  const Result r = Check(kSumTask, {Program("P.CPU", kSum), Program("Q.CPU", {0x20})}, "json");
  const nlohmann::json json = nlohmann::json::parse(r.out);
  ASSERT_EQ(json.size(), 2u);
  EXPECT_EQ(json[0]["passedAll"], true);
  EXPECT_EQ(json[0]["results"].size(), 2u);
  EXPECT_EQ(json[1]["failedCase"], 1);
  EXPECT_EQ(json[1]["got"], "Programmende [82]=00");
}

TEST_F(CheckToolTest, EnglishReport) {
  SetLanguage("en");
  const Result r = Check(kSumTask, {Program("Q.CPU", {0x20})});
  SetLanguage("de");
  EXPECT_EQ(r.out,
            dir_ +
                "/Q.CPU: 0/2 cases, instructions 1, micro steps 3, bytes 1; case 1 (line 9): "
                "expected Program end [82]=07, got Program end [82]=00\n");
}

TEST_F(CheckToolTest, TheFrontDoorTakesTaskProgramsAndFormat) {
  std::ofstream(dir_ + "/T.AUF", std::ios::binary) << kSumTask;
  const std::string task = dir_ + "/T.AUF", good = Program("G.CPU", kSum),
                    bad = Program("B.CPU", {0x20});
  auto run = [&](const std::string& args) {
    const int status =
        std::system((std::string(CPUSIM_BINARY) + " " + args + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(run("--check " + task + " " + good), 0);
  EXPECT_EQ(run("--check " + task + " " + good + " " + bad), 1);
  EXPECT_EQ(run("--check " + task + " --lang en " + bad), 1);  // a program after other options
  EXPECT_EQ(run("--format csv --check " + task + " " + good), 0);
  EXPECT_EQ(run("--check " + task), 2);
  EXPECT_EQ(run("--check " + task + " " + good + " --format xml"), 2);
  EXPECT_EQ(run("--format csv --run " + good), 2);
  EXPECT_EQ(run("--check " + task + " " + good + " --run " + good), 2);
  EXPECT_EQ(run("--check " + dir_ + "/NONE.AUF " + good), 2);
}

TEST(TaskPage, TheTaskAndTheCheckOfTheProgramInMemory) {
  const nlohmann::json shown =
      nlohmann::json::parse(PageTaskJson("T.AUF", kSumTask, Image(kSum), "SUM.CPU", false));
  EXPECT_EQ(shown["ok"], true);
  EXPECT_EQ(shown["task"]["title"], "Summe");
  EXPECT_EQ(shown["task"]["text"], "Addiere 80 und 81.\nSchreibe nach 82.");
  EXPECT_EQ(shown["task"]["hidden"], 1);
  EXPECT_EQ(shown["task"]["cases"][0]["given"], "[80]=03 [81]=04");
  EXPECT_EQ(shown["task"]["cases"][0]["expected"], "Programmende [82]=07");
  EXPECT_FALSE(shown.contains("result"));
  const nlohmann::json checked =
      nlohmann::json::parse(PageTaskJson("T.AUF", kSumTask, Image({0x20}), "INC.CPU", true));
  EXPECT_EQ(checked["passedAll"], false);
  EXPECT_EQ(checked["result"]["program"], "INC.CPU");
  EXPECT_EQ(checked["result"]["results"].size(), 2u);
  EXPECT_EQ(checked["result"]["failedCase"], 1);
  EXPECT_EQ(
      nlohmann::json::parse(PageTaskJson("T.AUF", kSumTask, Image(kSum), "S", true))["passedAll"],
      true);
  const nlohmann::json bad =
      nlohmann::json::parse(PageTaskJson("T.AUF", "case: \"x\"\n", Image(kSum), "S", true));
  EXPECT_EQ(bad["ok"], false);
  EXPECT_EQ(bad["error"], "T.AUF:1: dem Fall fehlt =>");
}

// examples/aufgaben: every task reads, its solution passes every case and
// the wrong program fails at least one, visible or hidden.
class Aufgabe : public ::testing::TestWithParam<const char*> {};

TEST_P(Aufgabe, SolutionPassesAndTheWrongOneFails) {
  const std::string name = GetParam();
  Task task;
  std::string error;
  ASSERT_TRUE(ParseTask(name + ".AUF", Read(Aufgaben + name + ".AUF"), task, error)) << error;
  EXPECT_FALSE(task.titles["de"].empty());
  EXPECT_FALSE(task.titles["en"].empty());
  EXPECT_FALSE(task.texts["de"].empty());
  EXPECT_FALSE(task.texts["en"].empty());
  for (const char* kind : {"loesung", "falsch"}) {
    const std::string base = Aufgaben + kind + "/" + name;
    std::vector<uint8_t> image;
    ASSERT_TRUE(AssembleSource(name + ".ASM", Read(base + ".ASM"), image, error)) << error;
    EXPECT_EQ(Read(base + ".CPU"), std::string(image.begin(), image.end()))
        << base << ".CPU is not the assembled source";
    std::array<uint8_t, 256> bytes{};
    std::copy(image.begin(), image.end(), bytes.begin());
    const CheckedProgram p{base, "", CheckProgram(task, bytes)};
    if (std::string(kind) == "loesung")
      EXPECT_TRUE(CheckPassed(task, p)) << CheckLine(task, p);
    else
      EXPECT_FALSE(CheckPassed(task, p)) << CheckLine(task, p);
  }
}

INSTANTIATE_TEST_SUITE_P(Aufgaben, Aufgabe,
                         ::testing::Values("SUMME2", "MAXLISTE", "BLOCK", "MULT", "ABWAERTS",
                                           "BITS", "ABGLEICH", "TABELLE", "BETRAG", "MASKE"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

TEST(Aufgaben, EveryTaskFileIsInTheList) {
  int tasks = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Aufgaben))
    tasks += entry.path().extension() == ".AUF";
  EXPECT_EQ(tasks, 10);
}

}  // namespace

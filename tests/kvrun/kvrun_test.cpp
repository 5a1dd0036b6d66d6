// Tests of the run-time host kvrun.
//
// Scripts: every scripts/NAME.kv is run by the kvrun program; its standard
// output must equal NAME.out, its standard error NAME.err (empty when there
// is no such file) and its exit status NAME.status (0 when there is none).
// Each script runs in a fresh process, as a user runs it: the class
// registry starts empty and the headless message box prints on standard
// output. With KVRUN_UPDATE_EXPECTED=1 in the environment the test writes
// the expected files from what kvrun does instead of comparing.
//
// Bad lines and the host's own rules are tested in process through
// kvrun::RunScript, a table of short inline scripts.
#include "kvrun.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "script.h"
#include "vcl/Forms.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path, const std::string& otherwise = "") {
  std::ifstream in(path, std::ios::binary);
  if (!in) return otherwise;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Opens in binary mode and truncates, so the file holds exactly `text`. Nothing checks whether the
// write succeeded.
void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// What a run of kvrun printed and returned.
struct Outcome {
  // Captured standard output; `Err` holds what the program wrote to standard error.
  std::string Out;
  std::string Err;
  // Stays -1 when popen fails or the child did not exit normally, for example when it was killed
  // by a signal.
  int Status = -1;
};

// Runs the kvrun program through the shell in `dir` with `args`.
Outcome RunProgram(const fs::path& dir, const std::string& args) {
  // popen captures only standard output, so standard error goes to a file. The process id in its
  // name keeps test processes that run at the same time from sharing one file.
  const fs::path errFile =
      fs::temp_directory_path() / ("kvrun_test_" + std::to_string(getpid()) + ".err");
  // The cd lets a script's relative paths resolve against `dir`. The paths are single-quoted, but
  // `args` is not, so a caller may pass shell syntax such as "- < 'file'". KVRUN_EXE joins the
  // other literals by adjacent-literal concatenation.
  const std::string command =
      "cd '" + dir.string() + "' && '" KVRUN_EXE "' " + args + " 2>'" + errFile.string() + "'";
  Outcome run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buf[4096];
  // Appends each chunk until fread returns 0, at end of file or on a read error.
  for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) run.Out.append(buf, n);
  // pclose waits for the child and returns its wait status. Only a normal exit yields an exit
  // code.
  const int status = pclose(pipe);
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Read only after pclose, so the child has finished writing its error file.
  run.Err = ReadFile(errFile);
  fs::remove(errFile);
  return run;
}

// directory_iterator gives no set order, so the names are sorted to keep the test order stable.
// This runs when the suite is instantiated, before any test.
std::vector<std::string> ScriptNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(KVRUN_SCRIPTS_DIR))
    if (entry.path().extension() == ".kv") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// ---------------------------------------------------------------------------
// Scripts with expected output

class KvrunScript : public testing::TestWithParam<std::string> {};

TEST_P(KvrunScript, GivesTheExpectedOutput) {
  const fs::path dir = KVRUN_SCRIPTS_DIR;
  const std::string name = GetParam();
  const Outcome run = RunProgram(dir, name + ".kv");
  // Update mode records what kvrun did. It deletes .err and .status when they would hold their
  // defaults (empty, 0), so the absent-file defaults below still apply.
  if (std::getenv("KVRUN_UPDATE_EXPECTED")) {
    WriteFile(dir / (name + ".out"), run.Out);
    if (run.Err.empty())
      fs::remove(dir / (name + ".err"));
    else
      WriteFile(dir / (name + ".err"), run.Err);
    if (run.Status == 0)
      fs::remove(dir / (name + ".status"));
    else
      WriteFile(dir / (name + ".status"), std::to_string(run.Status) + "\n");
    // Skipped rather than passed, since nothing was compared.
    GTEST_SKIP() << "expected files written";
  }
  // A missing .out would read as empty and might compare equal by chance. Requiring the file
  // reports a script that has no expected output yet.
  ASSERT_TRUE(fs::exists(dir / (name + ".out"))) << name << ".out is missing";
  EXPECT_EQ(run.Out, ReadFile(dir / (name + ".out")));
  EXPECT_EQ(run.Err, ReadFile(dir / (name + ".err")));
  // The default "0" applies when there is no .status file. std::stoi stops at the trailing newline
  // that update mode writes, for example "1\n" gives 1.
  EXPECT_EQ(run.Status, std::stoi(ReadFile(dir / (name + ".status"), "0")));
}

// gtest allows only letters, digits and underscores in parameter names, so each script's stem must
// follow that rule.
INSTANTIATE_TEST_SUITE_P(Scripts, KvrunScript, testing::ValuesIn(ScriptNames()),
                         [](const testing::TestParamInfo<std::string>& param) {
                           return param.param;
                         });

// ---------------------------------------------------------------------------
// The program

TEST(KvrunProgram, ReadsStandardInputForADash) {
  const fs::path dir = fs::temp_directory_path();
  const fs::path script = dir / ("kvrun_test_" + std::to_string(getpid()) + ".kv");
  WriteFile(script, "print one\nfrob\nprint two\n");
  // The dash makes kvrun read the shell-redirected file. Its messages then name the script "-".
  const Outcome run = RunProgram(dir, "- < '" + script.string() + "'");
  fs::remove(script);
  EXPECT_EQ(run.Out, "one\n");
  EXPECT_EQ(run.Err, "kvrun: -:2: unknown command 'frob'\n");
  EXPECT_EQ(run.Status, 1);
}

TEST(KvrunProgram, RefusesAMissingScriptADirectoryAndAMissingArgument) {
  const Outcome missing = RunProgram(fs::temp_directory_path(), "no-such-script.kv");
  EXPECT_EQ(missing.Err, "kvrun: no-such-script.kv: cannot open\n");
  EXPECT_EQ(missing.Status, 1);
  // Relative to the cd, "." is the temporary directory itself, which kvrun refuses without
  // printing anything.
  const Outcome dir = RunProgram(fs::temp_directory_path(), ".");
  EXPECT_EQ(dir.Err, "kvrun: .: cannot open: it is a directory\n");
  EXPECT_EQ(dir.Status, 1);
  EXPECT_EQ(dir.Out, "");
  const Outcome none = RunProgram(fs::temp_directory_path(), "");
  EXPECT_EQ(none.Err, "usage: kvrun SCRIPT|-\n");
  // A missing argument exits with 2, unlike the 1 of an unreadable script.
  EXPECT_EQ(none.Status, 2);
}

// ---------------------------------------------------------------------------
// In process

Outcome RunText(const std::string& script) {
  std::istringstream in(script);
  std::ostringstream out, err;
  // The fixed name "t.kv" makes every message begin "kvrun: t.kv:N:".
  const int status = kvrun::RunScript(in, "t.kv", out, err);
  return {out.str(), err.str(), status};
}

TEST(Kvrun, EmptyScriptSucceeds) {
  const Outcome r = RunText("");
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(r.Out, "");
  EXPECT_EQ(r.Err, "");
}

// Every bad line follows the same three-line set-up, so it is line 4.
constexpr const char* kSetUp =
    "form F 200 100\n"
    "create TruVezuz S1 F\n"
    "create TkvScrollPane P1 S1\n";

struct BadLineCase {
  const char* Line;
  const char* Message;
};

// gtest calls this to print a failing parameter. Printable escapes control bytes, so cases holding
// terminal escape sequences print as text.
void PrintTo(const BadLineCase& c, std::ostream* os) {
  *os << '"' << kvrun::Printable(c.Line) << '"';
}

class KvrunBadLine : public testing::TestWithParam<BadLineCase> {};

TEST_P(KvrunBadLine, StopsTheRunWithFileLineAndMessage) {
  const BadLineCase& c = GetParam();
  const Outcome r = RunText(std::string(kSetUp) + c.Line + "\nprint not reached\n");
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, std::string("kvrun: t.kv:4: ") + c.Message + "\n");
  EXPECT_EQ(r.Out.find("not reached"), std::string::npos);
  // A bad line goes only to standard error. It must not also appear as a reported system exception
  // on standard output.
  EXPECT_EQ(r.Out.find("error:"), std::string::npos) << r.Out;
}

// The cases show that commands are case-sensitive ("Print") while names clash regardless of case
// ("p1", "f"). 256 does not fit a TPercent byte, and 4294967296 does not fit a 32-bit Integer. The
// default screen is 1024 x 768, so valid x runs 0..1023. A screen size must be 1..16384 and must
// come before the first form. Control bytes appear as \x escapes.
const BadLineCase kBadLines[] = {
    {"frob", "unknown command 'frob'"},
    {"Print x", "unknown command 'Print'"},
    {"form G 10", "wrong number of arguments for form (usage: form NAME W H)"},
    {"create TruVezuz S2 F 1 2 3",
     "wrong number of arguments for create (usage: create CLASS NAME PARENT [L T W H])"},
    {"create TruVezuz S2",
     "wrong number of arguments for create (usage: create CLASS NAME PARENT [L T W H])"},
    {"set S1.Width", "wrong number of arguments for set (usage: set NAME.PROP VALUE)"},
    {"set F.Caption hello world", "wrong number of arguments for set (usage: set NAME.PROP VALUE)"},
    {"get", "wrong number of arguments for get (usage: get NAME.PROP)"},
    {"bounds S1 P1", "wrong number of arguments for bounds (usage: bounds NAME)"},
    {"free", "wrong number of arguments for free (usage: free NAME)"},
    {"call", "wrong number of arguments for call (usage: call NAME.METHOD ARGS)"},
    {"call S1.Swap 1", "wrong number of arguments for Swap (usage: call NAME.Swap I J)"},
    {"call S1.Rotate 1", "wrong number of arguments for Rotate (usage: call NAME.Rotate)"},
    {"get S9.Width", "unknown component 'S9'"},
    {"bounds S9", "unknown component 'S9'"},
    {"free S9", "unknown component 'S9'"},
    {"call S9.Rotate", "unknown component 'S9'"},
    {"call S1.AddPane P9", "unknown component 'P9'"},
    {"create TScrollBox B Nowhere", "unknown component 'Nowhere'"},
    {"get S1.Fo", "TruVezuz has no property 'Fo'"},
    {"set S1.Fo 1", "TruVezuz has no property 'Fo'"},
    {"get S1.Font.Heigt", "TFont has no property 'Heigt'"},
    {"get S1.Width.X", "S1.Width is not an object, it has no property 'X'"},
    {"get S1", "expected NAME.PROPERTY, got 'S1'"},
    {"get S1.", "expected NAME.PROPERTY, got 'S1.'"},
    {"set S1.Orientation kvsDiagonal",
     "'kvsDiagonal' is not a value of Orientation (TkvsOrientation)"},
    {"set S1.Options [kvsHideInvisible, kvsNone]",
     "'[kvsHideInvisible, kvsNone]' is not a value of Options (TkvsOptions)"},
    {"set S1.Options kvsHideInvisible",
     "'kvsHideInvisible' is not a value of Options (TkvsOptions)"},
    {"set S1.Width wide", "'wide' is not a value of Width (Integer)"},
    {"set S1.PercentX 256", "'256' is not a value of PercentX (TPercent)"},
    {"set S1.Width 4294967296", "'4294967296' is not a value of Width (Integer)"},
    {"set S1.Visible yes", "'yes' is not a value of Visible (Boolean)"},
    {"set F.Caption hello", "'hello' is not a value of Caption (string)"},
    {"set S1.OnResize Handler", "'Handler' is not a value of OnResize (TEvent)"},
    {"set F.Caption 'open", "unterminated string 'open"},
    {"set S1.Options [kvsHideInvisible", "unterminated set [kvsHideInvisible"},
    {"form G x 10", "expected an integer, got 'x'"},
    {"create TruVezuz S2 F 0 0 w 10", "expected an integer, got 'w'"},
    {"call S1.Swap 0 y", "expected an integer, got 'y'"},
    {"get S1.Panes(z)", "expected an integer, got 'z'"},
    {"get S1.Panes", "Panes needs an index: Panes(I)"},
    {"get S1.PaneCount(1)", "PaneCount takes no index"},
    {"call S1.Frob", "TruVezuz has no method 'Frob'"},
    {"call S1", "expected NAME.METHOD, got 'S1'"},
    {"call F.Rotate", "'F' is not a split"},
    {"call P1.About", "'P1' is not a split"},
    {"call S1.AddPane S1", "'S1' is not a TkvScrollPane"},
    {"form S1 10 10", "name 'S1' is already in use"},
    {"create TkvScrollPane p1 S1", "name 'p1' is already in use"},
    {"create TruVezuz f F", "name 'f' is already in use"},
    {"frob\x1b[2J", "unknown command 'frob\\x1b[2J'"},
    {"set F.Caption \x07", "'\\x07' is not a value of Caption (string)"},
    {"set F.Caption 'bell\x07", "unterminated string 'bell\\x07"},
    {"get S1.\x7f", "TruVezuz has no property '\\x7f'"},
    {"pixel 1024 0", "point (1024, 0) is off the screen (1024 x 768 pixels)"},
    {"pixel 0 768", "point (0, 768) is off the screen (1024 x 768 pixels)"},
    {"pixel -1 5", "point (-1, 5) is off the screen (1024 x 768 pixels)"},
    {"screen 0 10", "the screen needs a positive width and height"},
    {"screen 16385 100", "the screen's width and height are at most 16384"},
    {"screen 100 16385", "the screen's width and height are at most 16384"},
    {"screen 800 600", "screen must come before the first form"},
};

// No name generator is given, so cases are named by their index in kBadLines.
INSTANTIATE_TEST_SUITE_P(Table, KvrunBadLine, testing::ValuesIn(kBadLines));

// A script that cannot be read to its end is a failure, not an empty run.
TEST(Kvrun, AReadErrorStopsTheRun) {
  // Opening a directory as the script gives a stream whose reads fail, which RunScript must tell
  // apart from reaching the end.
  std::ifstream in(fs::temp_directory_path());
  std::ostringstream out, err;
  EXPECT_EQ(kvrun::RunScript(in, "d", out, err), 1);
  EXPECT_EQ(err.str(), "kvrun: d: cannot read\n");
}

// Control bytes of the script's text reach no message raw: the script's
// name, a bad line and what the system reports about the script's words.
TEST(Kvrun, EscapesControlBytesInMessages) {
  // The class name holds an escape sequence and a bell byte, and the script's name holds an escape
  // too.
  std::istringstream in("form F 10 10\ncreate T\x1b]0;x\x07 C F\nfrob\x08\n");
  std::ostringstream out, err;
  EXPECT_EQ(kvrun::RunScript(in, "s\x1b.kv", out, err), 1);
  EXPECT_NE(out.str().find("error: EClassNotFound: Class T\\x1b]0;x\\x07 not found\n"),
            std::string::npos)
      << out.str();
  EXPECT_EQ(err.str(), "kvrun: s\\x1b.kv:3: unknown command 'frob\\x08'\n");
}

// Client points at the ends of the integers, on a control away from the
// screen's corner, go to the screen's edge-most points without overflowing.
TEST(Kvrun, ExtremeClientPointsSaturate) {
  // S sits at (10, 10), so turning the integer extremes into screen points would overflow without
  // clamping. The final move and cursor query show the run still works afterwards.
  const Outcome r = RunText(
      "form F 200 100\n"
      "create TruVezuz S F 10 10 50 50\n"
      "move S 2147483647 2147483647\n"
      "click S -2147483648 -2147483648\n"
      "move S 20 20\n"
      "cursor\n");
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_NE(r.Out.find("cursor = crDefault\n"), std::string::npos) << r.Out;
}

TEST(Kvrun, CountsEveryLineOfTheFile) {
  const Outcome r = RunText("# a comment\n\n   \nprint x # and a comment\nfrob\n");
  EXPECT_EQ(r.Out, "x\n");
  EXPECT_EQ(r.Err, "kvrun: t.kv:5: unknown command 'frob'\n");
}

TEST(Kvrun, FreesItsFormsAtTheEndAndAfterABadLine) {
  // Covers both a run that ends normally and one stopped by a bad line.
  for (const char* last : {"", "frob\n"}) {
    RunText(std::string(kSetUp) + last);
    // No top-level window may remain under the desktop once RunScript returns.
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), nullptr) << "after '" << last << "'";
  }
}

TEST(Kvrun, AnExceptionOfTheSystemIsPrintedAndTheRunGoesOn) {
  // P1 becomes the only pane, so Swap with index 5 raises EListError from the list.
  const Outcome r =
      RunText(std::string(kSetUp) + "call S1.AddPane P1\ncall S1.Swap 0 5\nprint after\n");
  // A system exception is printed and the run continues, unlike a bad line, so the status stays 0
  // and standard error stays empty.
  EXPECT_EQ(r.Status, 0);
  EXPECT_NE(r.Out.find("error: EListError: List index out of bounds (5)\nafter\n"),
            std::string::npos)
      << r.Out;
  EXPECT_EQ(r.Err, "");
}

// A control whose WM_SIZE handler raises: the exception reaches the
// application's OnException from the window procedure.
class TKvrunThrower : public TCustomControl {
  VCL_CLASS(TKvrunThrower, TCustomControl)
  explicit TKvrunThrower(TComponent* owner) : TCustomControl(owner) {}

 protected:
  void Dispatch(TMessage& m) override {
    // Raising inside Dispatch sends the exception out through the window procedure rather than
    // through a script command.
    if (m.Msg == WM_SIZE) throw EInvalidOperation("WM_SIZE refused");
    TCustomControl::Dispatch(m);
  }
};

const TClassInfo& TKvrunThrower::StaticClass() {
  // Creatable lets the script's create command build this class by name once it is registered.
  static const TClassInfo info = TClassBuilder<TKvrunThrower>("TKvrunThrower").Creatable();
  return info;
}

TEST(Kvrun, PrintsWhatMessageHandlersRaiseAndRestoresOnException) {
  RegisterClass(&TKvrunThrower::StaticClass());
  const bool assignedBefore = Application->OnException.Assigned();
  const Outcome r = RunText(
      "form F 200 100\n"
      "create TKvrunThrower T F 0 0 50 40\n"
      "bounds T\n");
  // Unregistered right after the run, before the expectations, so later tests see the registry as
  // it was before this test.
  UnRegisterClass(&TKvrunThrower::StaticClass());
  EXPECT_EQ(r.Status, 0);
  EXPECT_NE(r.Out.find("error: EInvalidOperation: WM_SIZE refused\n"), std::string::npos) << r.Out;
  // Creation still sets the bounds despite the WM_SIZE handler raising.
  EXPECT_NE(r.Out.find("T = (0, 0, 50, 40)\n"), std::string::npos) << r.Out;
  // RunScript installs its own OnException handler for the run and must put the previous one back.
  EXPECT_EQ(Application->OnException.Assigned(), assignedBefore);
}

// ---------------------------------------------------------------------------
// Words and comments

struct WordsCase {
  const char* Line;
  std::vector<std::string> Words;
};

void PrintTo(const WordsCase& c, std::ostream* os) { *os << '"' << c.Line << '"'; }

class KvrunWords : public testing::TestWithParam<WordsCase> {};

TEST_P(KvrunWords, SplitsALineAfterItsCommentIsGone) {
  // The comment is stripped before splitting, so a # inside a quoted word survives.
  EXPECT_EQ(kvrun::SplitWords(kvrun::StripComment(GetParam().Line)), GetParam().Words);
}

// Tabs and repeated blanks separate words. A # glued to a closing quote is a character code and
// stays in the word, while a # after a blank starts a comment. Brackets keep a set together,
// spaces included, and a doubled quote stays inside the string.
INSTANTIATE_TEST_SUITE_P(
    Table, KvrunWords,
    testing::ValuesIn(std::vector<WordsCase>{
        {"", {}},
        {"# only a comment", {}},
        {"  set  S1.Width\t12  ", {"set", "S1.Width", "12"}},
        {"get S1.Width # after a blank", {"get", "S1.Width"}},
        {"set F.Caption 'a'#9'b' # codes", {"set", "F.Caption", "'a'#9'b'"}},
        {"set F.Caption ''#65", {"set", "F.Caption", "''#65"}},
        {"set F.Caption 'text with spaces'", {"set", "F.Caption", "'text with spaces'"}},
        {"set F.Caption 'a#b' # comment", {"set", "F.Caption", "'a#b'"}},
        {"set F.Caption 'it''s # here'", {"set", "F.Caption", "'it''s # here'"}},
        {"set F.Caption ''", {"set", "F.Caption", "''"}},
        {"set S1.Options [a, b]", {"set", "S1.Options", "[a, b]"}},
        {"set S1.Options [ ]", {"set", "S1.Options", "[ ]"}},
    }));

TEST(KvrunWords, IntegersAreThePlatformsIntegers) {
  EXPECT_EQ(kvrun::ParseInt("-3"), -3);
  // A $ prefix marks hexadecimal, so "$10" is 16.
  EXPECT_EQ(kvrun::ParseInt("$10"), 16);
  // Fractions and an empty word are not integers and raise BadLine.
  EXPECT_THROW(kvrun::ParseInt("1.5"), kvrun::BadLine);
  EXPECT_THROW(kvrun::ParseInt(""), kvrun::BadLine);
}

}  // namespace

// ---------------------------------------------------------------------------
// Saving

namespace {

// A fresh directory under the temporary directory, removed at the end.
struct TempDir {
  fs::path Path;
  TempDir() {
    // The process id keeps concurrent test processes apart. remove_all clears anything left by an
    // earlier run with the same id.
    Path = fs::temp_directory_path() / ("kvrun_save_" + std::to_string(getpid()));
    fs::remove_all(Path);
    fs::create_directories(Path);
  }
  ~TempDir() { fs::remove_all(Path); }
};

std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  // Sorted, since directory_iterator gives no set order.
  std::sort(names.begin(), names.end());
  return names;
}

// The lines of an output that report the system's exceptions.
std::string Errors(const std::string& out) {
  std::istringstream in(out);
  std::string line, errors;
  while (std::getline(in, line))
    if (line.rfind("error: ", 0) == 0) errors += line + "\n";
  return errors;
}

}  // namespace

// Links planted where a save might put its temporary file redirect
// nothing: the save replaces its own file and no other.
TEST(KvrunSave, PlantedLinksRedirectNothing) {
  TempDir dir;
  const fs::path out = dir.Path / "form.txt";
  const fs::path victim = dir.Path / "victim";
  WriteFile(victim, "keep");
  // RunText runs in this process, so the pid in this name is the one a save in this run would see.
  fs::create_symlink(victim, out.string() + ".tmp" + std::to_string(getpid()));
  const Outcome r = RunText("form F 10 10\nsave F " + out.string() + "\n");
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(Errors(r.Out), "");
  EXPECT_EQ(ReadFile(victim), "keep");
  // The save replaced the planted path with a real file instead of writing through a link.
  EXPECT_FALSE(fs::is_symlink(out));
  // The save writes text format, starting with the form's object line.
  EXPECT_EQ(ReadFile(out).rfind("object F: TForm", 0), 0u) << ReadFile(out);
}

// A save that fails names the file it was asked to write and leaves no
// temporary file behind.
TEST(KvrunSave, AFailedSaveNamesItsFileAndLeavesNothing) {
  TempDir dir;
  const fs::path out = dir.Path / "taken";
  fs::create_directory(out);  // a directory cannot be replaced by a file
  const fs::path missing = dir.Path / "nowhere" / "form.txt";
  // The first save targets an existing directory, and the second a file whose parent directory
  // does not exist.
  const Outcome r =
      RunText("form F 10 10\nsave F " + out.string() + "\nsave F " + missing.string() + "\n");
  // Both failures are system exceptions, so the run reaches its end with status 0.
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(Errors(r.Out), "error: EFCreateError: Cannot create file \"" + out.string() +
                               "\": Is a directory\n"
                               "error: EFCreateError: Cannot create file \"" +
                               missing.string() + "\": No such file or directory\n");
  // Only "taken" remains, so neither failed save left a temporary file behind.
  EXPECT_EQ(Entries(dir.Path), std::vector<std::string>{"taken"});
  // The directory that blocked the save is still empty.
  EXPECT_TRUE(fs::is_empty(out));
}

// formconv on the About form's file: binary to text and back gives the same
// bytes; a file it cannot read fails with status 1 and leaves OUT as it was;
// a file it cannot write is named in the message.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fixture.h"

using namespace splittest;

namespace {

// formconv is built beside the test programs: build/<preset>/tools.
std::string FormconvPath() {
  // Finds the test program through /proc/self/exe and returns the tools directory beside its
  // folder, for example "/b/tests/run" gives "/b/tests/../tools/formconv"; on a failed read it
  // returns an empty string, and the access check in each test then skips it.
  char self[4096];
  // readlink writes no terminating NUL, so the string is built from the returned length; one byte
  // is held back from the buffer.
  ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "";
  std::string dir(self, static_cast<size_t>(n));
  dir = dir.substr(0, dir.rfind('/'));
  return dir + "/../tools/formconv";
}

std::string Slurp(const std::string& path) {
  TMemoryStream m;
  m.LoadFromFile(path);
  return m.DataString();
}

int RunFormconv(const std::string& args) {
  // stderr is thrown away; std::system returns a wait status, which is decoded to the exit code,
  // or -1 when formconv did not exit normally.
  int status = std::system((FormconvPath() + " " + args + " 2>/dev/null").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Formconv : public SplitTest {};

}  // namespace

TEST_F(Formconv, RoundTripsTheAboutFormByteForByte) {
  if (::access(FormconvPath().c_str(), X_OK) != 0) GTEST_SKIP() << "formconv not built";
  TForm about(nullptr);
  about.SetName("kvAboutForm");
  about.SetClientWidth(497);
  about.SetClientHeight(108);
  auto* s = new TruVezuz(&about);
  s->SetName("ruVezuz1");
  s->SetParent(&about);
  s->SetAlign(alClient);
  s->SetStyle(kvsGroove);
  // Panes are added in this order, so kvPane2 is pane 0.
  for (const char* n : {"kvPane2", "kvPane1"}) {
    auto* p = new TkvScrollPane(&about);
    p->SetName(n);
    p->SetParent(s);
    s->AddPane(p);
  }
  std::string dir = ::testing::TempDir();
  std::string bin = dir + "formconv_about.dfm", txt = dir + "formconv_about.txt",
              back = dir + "formconv_about_back.dfm";
  WriteFormFile(bin, &about, sofBinary);
  // Binary to text, then that text back to binary, must give the original bytes; "--to text" on
  // the binary must give the first text again.
  ASSERT_EQ(RunFormconv(bin + " " + txt), 0);
  EXPECT_TRUE(Slurp(txt).starts_with("object kvAboutForm: TForm\n"));
  ASSERT_EQ(RunFormconv(txt + " " + back), 0);
  EXPECT_EQ(Slurp(back), Slurp(bin));
  ASSERT_EQ(RunFormconv(bin + " " + back + " --to text"), 0);
  EXPECT_EQ(Slurp(back), Slurp(txt));

  // A broken input: status 1, OUT untouched.
  std::string broken = dir + "formconv_broken.txt";
  // "Left 1" has no '=', so the read fails; back still holds the text from the step before, so
  // matching txt shows that OUT was not touched.
  ReplaceFileContent(broken, "object X: TForm\n  Left 1\nend\n");
  EXPECT_EQ(RunFormconv(broken + " " + back), 1);
  EXPECT_EQ(Slurp(back), Slurp(txt));
  EXPECT_EQ(RunFormconv(dir + "formconv_missing.dfm " + back), 1);
  EXPECT_EQ(Slurp(back), Slurp(txt));
  for (const std::string& f : {bin, txt, back, broken}) ::unlink(f.c_str());
}

// A failed write names OUT, not a temporary file, and leaves nothing behind.
TEST_F(Formconv, AFailedWriteNamesOutAndLeavesNothing) {
  if (::access(FormconvPath().c_str(), X_OK) != 0) GTEST_SKIP() << "formconv not built";
  namespace fs = std::filesystem;
  // A per-process name keeps concurrent runs apart, and remove_all clears anything a failed run
  // left.
  const fs::path dir =
      fs::path(::testing::TempDir()) / ("formconv_out_" + std::to_string(getpid()));
  fs::remove_all(dir);
  // "taken" is a directory, so a file cannot be created there; "nowhere" does not exist, so its
  // out.txt cannot be created either.
  fs::create_directories(dir / "taken");
  TForm saved(nullptr);
  saved.SetName("F");
  const std::string in = (dir / "in.dfm").string();
  WriteFormFile(in, &saved, sofBinary);
  // stderr goes outside dir so that the listing below sees only in.dfm and taken.
  const std::string err =
      (dir.parent_path() / ("formconv_err_" + std::to_string(getpid()))).string();
  for (const fs::path& out : {dir / "taken", dir / "nowhere" / "out.txt"}) {
    SCOPED_TRACE(out.string());
    const int status =
        std::system((FormconvPath() + " " + in + " " + out.string() + " 2>" + err).c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
    const std::string reason =
        out.filename() == "taken" ? "Is a directory" : "No such file or directory";
    EXPECT_EQ(Slurp(err), "formconv: " + in + ": Cannot create file \"" + out.string() +
                              "\": " + reason + "\n");
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"in.dfm", "taken"}));
  }
  fs::remove_all(dir);
  fs::remove(err);
}

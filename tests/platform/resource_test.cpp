// Modules and resources: the tests' own module "fixtures" (compiled by kvrc
// from tests/platform/resource_fixtures/fixtures.rc), lookups by name, id
// and type, the bytes behind a resource, and kvrc's handling of bad sources.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <vcl/Host.h>
#include <vcl/Windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

// Gives the handle of the module built from the tests' resource fixtures. Every test below looks
// resources up in it.
HINSTANCE FixturesInstance();

namespace {

// A failed lookup yields an empty string rather than a dereference of null. The length comes from
// SizeofResource, so bytes after an embedded NUL are kept.
std::string Bytes(HMODULE m, HRSRC r) {
  const auto* p = static_cast<const char*>(LockResource(LoadResource(m, r)));
  return p ? std::string(p, SizeofResource(m, r)) : std::string();
}

TEST(Resources, ModulesAreFoundByNameIgnoringCase) {
  const HMODULE m = FixturesInstance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(os::ModuleHandle("FIXTURES"), m);
  EXPECT_NE(os::ModuleHandle("vcl30"), nullptr);
  EXPECT_NE(os::ModuleHandle("user32"), nullptr);
  EXPECT_EQ(os::ModuleHandle("nosuchmodule"), nullptr);
  // A null name finds no module at all.
  EXPECT_EQ(os::ModuleHandle(nullptr), nullptr);
}

TEST(Resources, NamesAndTypesMatchAsStringsIgnoringCaseOrAsIds) {
  const HMODULE m = FixturesInstance();
  // The bytes include a NUL, so the length 8 is given explicitly.
  const std::string form("TPF0\x00\xff\x0a\x0d", 8);
  const std::string seven = "7 bytes";
  struct Case {
    const char* what;
    const char* name;
    const char* type;
    const std::string* bytes;  // nullptr: not found
  };
  // "#10" is RT_RCDATA's id written as a string. "#7" is id 7 written the same way. "7" without
  // the "#" is a name and does not match the id. "#" alone is a name. 70000 is above the largest
  // 16-bit id, 65535.
  const Case cases[] = {
      {"by name", "Form", RT_RCDATA, &form},
      {"name in another case", "fORM", RT_RCDATA, &form},
      {"type as \"#10\"", "FORM", "#10", &form},
      {"wrong type", "Form", RT_BITMAP, nullptr},
      {"by id", MAKEINTRESOURCE(7), RT_RCDATA, &seven},
      {"id as \"#7\"", "#7", RT_RCDATA, &seven},
      {"an id is no name", "7", RT_RCDATA, nullptr},
      {"a type of its own", "note", "KvNote", &seven},
      {"unknown name", "Nothing", RT_RCDATA, nullptr},
      {"\"#\" alone is a name", "#", RT_RCDATA, nullptr},
      {"id out of range", "#70000", RT_RCDATA, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const HRSRC r = FindResource(m, c.name, c.type);
    if (!c.bytes) {
      EXPECT_EQ(r, nullptr);
      continue;
    }
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Bytes(m, r), *c.bytes);
  }
}

TEST(Resources, HandlesFromElsewhereFindNothing) {
  const HMODULE m = FixturesInstance();
  const HMODULE vcl = os::ModuleHandle("vcl30");
  const HRSRC form = FindResource(m, "Form", RT_RCDATA);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(LoadResource(vcl, form), nullptr);  // another module's resource
  EXPECT_EQ(SizeofResource(vcl, form), 0u);
  // A pointer one byte past a real HRSRC is not one of m's resources.
  EXPECT_EQ(LoadResource(m, reinterpret_cast<HRSRC>(reinterpret_cast<char*>(form) + 1)), nullptr);
  EXPECT_EQ(FindResource(nullptr, "Form", RT_RCDATA), nullptr);
  EXPECT_EQ(FindResource(reinterpret_cast<HMODULE>(0x1234), "Form", RT_RCDATA), nullptr);
  EXPECT_EQ(FindResource(m, nullptr, RT_RCDATA), nullptr);
  // FreeResource answers FALSE, and the following check shows the bytes are still readable.
  EXPECT_FALSE(FreeResource(LoadResource(m, form)));
  EXPECT_EQ(Bytes(m, form).size(), 8u);  // still there
}

// Reads four bytes at at as a little-endian 32-bit value. The unsigned char casts keep bytes of
// 0x80 and above from sign-extending; for example, bytes 28 00 00 00 give 40.
uint32_t Dword(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

TEST(Resources, ATextBitmapBecomesABottomUpDibWithPaddedRows) {
  const HMODULE m = FixturesInstance();
  const std::string dib = Bytes(m, FindResource(m, "PICTURE", RT_BITMAP));
  // A 40-byte header precedes the pixels. The image is 3 pixels by 3 bytes = 9 bytes per row,
  // padded to 12, and there are 2 rows: 40 + 24 bytes.
  ASSERT_EQ(dib.size(), 40u + 2 * 12);
  EXPECT_EQ(Dword(dib, 0), 40u);
  EXPECT_EQ(Dword(dib, 4), 3u);
  EXPECT_EQ(Dword(dib, 8), 2u);
  // Planes fill the low 16 bits of this field and the bit count the high 16 bits.
  EXPECT_EQ(Dword(dib, 12), 24u << 16 | 1u);  // planes 1, 24 bits
  // Rows bottom-up, pixels blue-green-red, each row padded to 4 bytes.
  const std::string bottom("\xff\xff\xff\x00\x00\x00\x80\x80\x80\x00\x00\x00", 12);
  const std::string top("\x00\x00\xff\x00\xff\x00\xff\x00\x00\x00\x00\x00", 12);
  EXPECT_EQ(dib.substr(40, 12), bottom);
  EXPECT_EQ(dib.substr(52, 12), top);
}

// ---------------------------------------------------------------------------
// kvrc on bad sources: it names the file and line, writes no output and
// fails.

struct RcRun {
  // This is kvrc's exit code, or -1 when it did not exit normally.
  int status;
  // Everything kvrc wrote to standard error.
  std::string errors;
  // Whether the output file exists after the run.
  bool wroteOutput;
};

// Writes the script and a second text file into the test's temporary directory. The scripts refer
// to that second file as bad.cur.txt. kvrc then runs through the shell with standard error
// redirected to a file, which is read back.
RcRun RunKvrc(const std::string& script, const std::string& cursor) {
  const std::string dir = ::testing::TempDir();
  const std::string rc = dir + "/bad.rc", cur = dir + "/bad.cur.txt", out = dir + "/bad_out.cpp",
                    err = dir + "/bad_err.txt";
  std::ofstream(rc) << script;
  std::ofstream(cur) << cursor;
  // Removes a previous run's output, so wroteOutput reflects only this run.
  std::remove(out.c_str());
  const std::string cmd = std::string(KVRC_EXE) + " --module bad --instance BadInstance -o " + out +
                          " " + rc + " 2>" + err;
  const int status = std::system(cmd.c_str());
  std::ifstream e(err);
  std::string errors((std::istreambuf_iterator<char>(e)), std::istreambuf_iterator<char>());
  return RcRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, errors,
               static_cast<bool>(std::ifstream(out))};
}

std::string CursorSource(const std::string& header, int rows, const std::string& row) {
  std::string s = header;
  for (int i = 0; i < rows; ++i) s += row + "\n";
  return s;
}

TEST(Kvrc, BadSourcesAreRefusedWithTheirPlace) {
  const std::string okRow(32, '.');
  struct Case {
    const char* what;
    std::string script;
    std::string cursor;
    const char* message;
  };
  // "A RCDATA" and "a rcdata" count as the same resource, so names and types compare without
  // regard to case. A hot spot of 32 lies past the last column, 31, of a 32-pixel picture. Each
  // version case feeds the same text file as a VERSIONINFO source.
  const Case cases[] = {
      {"a line without three words", "ONE CURSOR\n", "", "bad.rc:1: expected 'NAME TYPE FILE'"},
      {"a missing file", "A RCDATA nothing.bin\n", "", "bad.rc:1: cannot read"},
      {"a resource twice", "A RCDATA bad.cur.txt\na rcdata bad.cur.txt\n", "x",
       "bad.rc:2: the RCDATA A resource was defined on line 1"},
      {"no hot spot", "A CURSOR bad.cur.txt\n", CursorSource("", 32, okRow),
       "bad.cur.txt:1: expected 'hotspot X Y'"},
      {"a hot spot off the picture", "A CURSOR bad.cur.txt\n",
       CursorSource("hotspot 32 0\n", 32, okRow), "outside the 32 x 32 picture"},
      {"a short row", "A CURSOR bad.cur.txt\n", CursorSource("hotspot 0 0\n", 32, "..."),
       "bad.cur.txt:2: a picture row has 32 characters"},
      {"an unknown pixel", "A CURSOR bad.cur.txt\n",
       CursorSource("hotspot 0 0\n", 32, std::string(31, '.') + "?"), "unknown pixel '?'"},
      {"too few rows", "A CURSOR bad.cur.txt\n", CursorSource("hotspot 0 0\n", 31, okRow),
       "the picture needs 32 rows"},
      // A version block's text source (any *.txt file).
      {"a version without its file version", "1 VERSIONINFO bad.cur.txt\n", "value A b\n",
       "bad.cur.txt:1: no 'fileversion A.B.C.D' line"},
      {"a version number out of range", "1 VERSIONINFO bad.cur.txt\n", "fileversion 1.2.3.65536\n",
       "bad.cur.txt:1: expected 'fileversion A.B.C.D' (numbers 0 to 65535)"},
      {"a version with three numbers", "1 VERSIONINFO bad.cur.txt\n", "productversion 1.2.3\n",
       "bad.cur.txt:1: expected 'productversion A.B.C.D'"},
      {"a version value twice", "1 VERSIONINFO bad.cur.txt\n",
       "fileversion 1.0.0.0\nvalue A b\nvalue A c\n",
       "bad.cur.txt:3: the value A is defined twice"},
      {"an unknown version line", "1 VERSIONINFO bad.cur.txt\n", "fileversion 1.0.0.0\nflags 3\n",
       "bad.cur.txt:2: expected 'fileversion', 'productversion' or 'value'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RcRun run = RunKvrc(c.script, c.cursor);
    EXPECT_EQ(run.status, 1);
    // Only a substring is required, so extra wording around the message does not matter.
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    EXPECT_FALSE(run.wroteOutput);
  }
}

}  // namespace

/*
 * Tests the INI reader and writer, from text to sections and entries and back to a file. Table
 * cases compare the parsed structure, flattened by describe(), with an expected string. Random
 * inputs check that what was read once survives a save and a second read unchanged, and that the
 * saved bytes no longer vary. The file tests cover what surrounds a save: replacing the old file
 * through a temporary one, permissions, failure part-way and the removal of stale temporary files,
 * where a file lock tells a live writer from a dead one.
 */
#include "common/ini_file.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// A file's contents in one string: "[a]x=1,y=2;[b]z=3;"
std::string describe(const ini_file_t& ini)
{
  std::string out;
  // The loop has no step of its own: next(p) returns the current item and moves p on, to null
  // after the last.
  for (auto* p = ini.sections.first(); p;) {
    const ini_section_t* s = ini.sections.next(p);
    out += '[';
    out += s->name.utf8_str();
    out += ']';
    bool first = true;
    for (auto* e = s->entries.first(); e;) {
      const ini_entry_t& entry = s->entries.next(e);
      if (!first) out += ",";
      first = false;
      out += std::string(entry.key.utf8_str()) + "=" + std::string(entry.value.utf8_str());
    }
    out += ";";
  }
  return out;
}

ini_file_t parse(const std::string& text) { return parse_ini_text(text.data(), text.size()); }

}  // namespace

TEST(IniFile, ParsesTheFormat)
{
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  // Entries met while no section is open wait for the next named header: after "[]", y=2 ends up
  // in [b], and with no later header such entries are dropped. A blank ends the key and the next
  // character is taken as the separator, so "x :1" gives x=1, while in "y:2" the colon belongs to
  // a key without a value and the line is dropped.
  const std::vector<Case> cases = {
      {"basic with trimmed value", "[a]\nx=1\ny = 2 \n\n[b]\nz=3\n", "[a]x=1,y=2;[b]z=3;"},
      {"crlf", "[a]\r\nx=1\r\ny = 2 \r\n\r\n[b]\r\nz=3\r\n", "[a]x=1,y=2;[b]z=3;"},
      {"lone cr", "[a]\rx=1\r", "[a]x=1;"},
      {"entries before the first header", "x=1\n[a]\ny=2\n", "[a]x=1,y=2;"},
      {"no header at all", "x=1\ny=2\n", ""},
      {"empty value and empty key", "[a]\nkey=\n=value\nk=  \t\n", "[a];"},
      {"bare key", "[a]\nkey\nnext=1\n", "[a]next=1;"},
      {"empty header starts no section", "[a]\nx=1\n[]\ny=2\n[b]\nz=3\n", "[a]x=1;[b]y=2,z=3;"},
      {"name stops at a blank", "[a b]\nx=1\n", "[a]x=1;"},
      {"text after ] ignored", "[a]junk\nx=1\n", "[a]x=1;"},
      {"repeated sections kept", "[a]\nx=1\n[a]\nx=2\n", "[a]x=1;[a]x=2;"},
      {"repeated keys kept", "[a]\nx=1\nx=2\n", "[a]x=1,x=2;"},
      {"no final newline", "[a]\nx=1", "[a]x=1;"},
      {"header without ]", "[a", "[a];"},
      {"header without ] then entry", "[abc\nx=1", "[abc]x=1;"},
      {"no comments", "[a]\n;c=1\n#d=2\n", "[a];c=1,#d=2;"},
      {"blanks around key and =", "  [ a ]\n\t x \t= 1 = 2 \t\n", "[a]x=1 = 2;"},
      {"other char taken as =", "[a]\nx :1\ny:2\n", "[a]x=1;"},
      {"key then blanks then eol", "[a]\nx   \ny=1", "[a]y=1;"},
      {"utf8 text", "[a]\nname=Ștefan\n", "[a]name=Ștefan;"},
      {"empty data", "", ""},
      {"only blanks", "  \t", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(describe(parse(c.text)), c.expected);
  }
}

TEST(IniFile, InvalidUtf8IsReadAsLatin1)
{
  // The byte 0xE9 followed by a line end is not valid UTF-8, so it is taken as the Latin-1 letter
  // é.
  ini_file_t ini = parse("[a]\nx=caf\xe9\n");
  EXPECT_EQ(ini.find_section("a")->entries.first()->data.value, wxString(L"caf\u00e9"));
}

// Only strict UTF-8 is read as UTF-8: an overlong form, a surrogate or a
// code point above U+10FFFF makes its token Latin-1, so an overlong line end
// or bracket cannot start an entry or a section once the file is saved.
TEST(IniFile, MalformedUtf8IsReadAsLatin1)
{
  struct Case {
    const char* name;
    std::string text;
    std::string expected;  // describe() of the result
  };
  // A lenient decoder would turn C0 8A into a line feed and split the value in two. Read as
  // Latin-1 the bytes become U+00C0 and U+008A, which describe() shows as C3 80 C2 8A, and "y=2"
  // stays inside the value of x.
  const std::vector<Case> cases = {
      {"overlong line feed in a value", "[a]\nx=1\xc0\x8ay=2\n", "[a]x=1\xc3\x80\xc2\x8ay=2;"},
      {"three-byte overlong line feed", "[a]\nx=1\xe0\x80\x8ay=2\n", "[a]x=1\xc3\xa0\xc2\x80\xc2\x8ay=2;"},
      {"overlong ] in a section name", "[a\xc1\x9d\n", "[a\xc3\x81\xc2\x9d];"},
      {"surrogate", "[a]\nx=\xed\xa0\x80\n", "[a]x=\xc3\xad\xc2\xa0\xc2\x80;"},
      {"above U+10FFFF", "[a]\nx=\xf4\x90\x80\x80\n", "[a]x=\xc3\xb4\xc2\x90\xc2\x80\xc2\x80;"},
      {"truncated sequence", "[a]\nx=\xe2\x82\n", "[a]x=\xc3\xa2\xc2\x82;"},
      {"valid four-byte form stays", "[a]\nx=\xf0\x9f\x98\x80\n", "[a]x=\xf0\x9f\x98\x80;"},
      {"per token: the key stays UTF-8", "[a]\n\xc8\x99=\xc0\x80\n", "[a]\xc8\x99=\xc3\x80\xc2\x80;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ini_file_t once = parse(c.text);
    EXPECT_EQ(describe(once), c.expected);
    // Saving writes the Latin-1 characters as valid UTF-8, so the second parse takes the UTF-8
    // path and must still reach the same text.
    const std::string saved = format_ini_text(once);
    EXPECT_EQ(describe(parse(saved)), c.expected);
    EXPECT_EQ(format_ini_text(parse(saved)), saved);
  }
}

TEST(IniFile, CopiesAreDeep)
{
  ini_file_t a = parse("[a]\nx=1\n[b]\ny=2\n");
  ini_file_t b(a);
  ini_file_t c;
  c = a;
  c = c;  // self-assignment changes nothing
  // The source is changed only after both copies exist: an entry or section shared with b or c
  // would show up in the comparisons below.
  a.find_section("a")->entries.first()->data.value = "changed";
  // remove_head hands the section over to the caller, who has to delete it.
  delete a.sections.remove_head();
  EXPECT_EQ(describe(b), "[a]x=1;[b]y=2;");
  EXPECT_EQ(describe(c), "[a]x=1;[b]y=2;");
}

TEST(IniFile, SaveWritesExactBytes)
{
  TempDir dir;
  ini_file_t ini;
  ini.add_section("a")->entries.append(ini_entry_t{"x", "1"});
  ini.add_section("b");
  ASSERT_TRUE(save_ini_file(dir.file("f.ini"), ini));
  // A blank line precedes each header, the first included, and a section without entries is still
  // written.
  EXPECT_EQ(dir.read("f.ini"), "\n[a]\nx=1\n\n[b]\n");
}

TEST(IniFile, LoadSaveRoundTrip)
{
  TempDir dir;
  // The text already has the writer's layout, leading newline included; otherwise the saved bytes
  // would differ from it.
  const std::string text = "\n[a]\nx=1\nname=Ștefan\n\n[b]\nz=3\n";
  dir.write("f.ini", text);
  ini_file_t ini = load_ini_file(dir.file("f.ini"));
  ASSERT_TRUE(save_ini_file(dir.file("g.ini"), ini));
  EXPECT_EQ(dir.read("g.ini"), text);
}

TEST(IniFile, MissingOrUnwritable)
{
  TempDir dir;
  // A missing file loads as an empty one rather than as an error.
  EXPECT_EQ(load_ini_file(dir.file("none.ini")).sections.count(), 0);
  ini_file_t ini = parse("[a]\nx=1\n");
  EXPECT_FALSE(save_ini_file(dir.file("missing/f.ini"), ini));
}

// A write that fails half-way (file size limit, as on a full disk) leaves
// the previous file and no temporary file behind.
TEST(IniFile, FailedSaveLeavesOldFile)
{
  TempDir dir;
  dir.write("f.ini", "\n[old]\nx=1\n");
  ini_file_t big;
  ini_section_t* s = big.add_section("new");
  // These entries take 990 bytes, far beyond the 100-byte limit set below, so the write must fail
  // part-way.
  for (int i = 0; i < 100; ++i) s->entries.append(ini_entry_t{wxString::Format("k%d", i), "value"});

  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Writing past the limit raises SIGXFSZ, which ends the process by default. When it is ignored,
  // the write call returns an error that the save can report.
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit is lowered, since an unprivileged process could not raise a lowered hard
  // limit again.
  small.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool saved_ok = save_ini_file(dir.file("f.ini"), big);
  // The limit covers the whole process, so it is lifted before the checks, which may themselves
  // write output to a file.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);

  EXPECT_FALSE(saved_ok);
  EXPECT_EQ(dir.read("f.ini"), "\n[old]\nx=1\n");
  int files = 0;
  // Each regular file adds one, so a leftover temporary file would make the count 2.
  for (auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST(IniFile, SaveReplacesAndLeavesNoTemporaryFiles)
{
  TempDir dir;
  dir.write("f.ini", "\n[old]\nx=1\n");
  ASSERT_TRUE(save_ini_file(dir.file("f.ini"), parse("[new]\ny=2\n")));
  EXPECT_EQ(dir.read("f.ini"), "\n[new]\ny=2\n");
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST(IniFile, FileModes)
{
  TempDir dir;
  ini_file_t ini = parse("[a]\nx=1\n");
  struct stat st;
  ASSERT_TRUE(save_ini_file(dir.file("p.ini"), ini, ini_file_mode::private_));
  ASSERT_EQ(stat(dir.file("p.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  dir.write("k.ini", "");
  // With no mode argument the save must keep the permissions of the file it replaces. 0640 is set
  // by chmod, which ignores the umask, and differs from the private 0600.
  ASSERT_EQ(chmod(dir.file("k.ini").c_str(), 0640), 0);
  ASSERT_TRUE(save_ini_file(dir.file("k.ini"), ini));
  ASSERT_EQ(stat(dir.file("k.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(IniFile, DumpPrintsSectionsAndEntries)
{
  testing::internal::CaptureStdout();
  dump_ini_file(parse("[a]\nx=1\n"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[a]\n   'x' = '1'\n");
}

// Random bytes from the format's alphabet: the parser stays inside the data
// (ASan checks), and what it reads is a fixed point of save and load.
TEST(IniFile, RandomInputRoundTrips)
{
  const char alphabet[] = "[]= \t\r\nab;#\xc3\xa9\xff";
  std::mt19937 rng(12345);
  for (int round = 0; round < 3000; ++round) {
    std::string text(rng() % 64, ' ');
    // The -1 leaves out the literal's terminating NUL. The two bytes of é are drawn separately, so
    // broken sequences occur as well as whole ones.
    for (char& c : text) c = alphabet[rng() % (sizeof alphabet - 1)];
    // A std::string keeps a NUL after its data, which would hide a read one byte past the end. The
    // length can also be 0, so the parser has to accept an empty range.
    std::vector<char> exact(text.begin(), text.end());  // heap block of the exact size
    ini_file_t once = parse_ini_text(exact.data(), exact.size());
    std::string saved = format_ini_text(once);
    ini_file_t twice = parse(saved);
    // The first parse may drop or normalise input, so the comparison is between the two parsed
    // results and not with the raw text.
    ASSERT_EQ(describe(once), describe(twice)) << "input: " << testing::PrintToString(text);
    ASSERT_EQ(format_ini_text(twice), saved);
  }
}

namespace {

// Both files give the same sections, names, entries and values.
bool same_contents(const ini_file_t& a, const ini_file_t& b)
{
  // The strings are compared directly because describe() is ambiguous for arbitrary text:
  // "[a]x=1,y=2;" could be two entries, or one whose value is "1,y=2".
  auto* p = a.sections.first();
  auto* q = b.sections.first();
  while (p && q) {
    const ini_section_t* s = a.sections.next(p);
    const ini_section_t* t = b.sections.next(q);
    if (s->name != t->name) return false;
    auto* e = s->entries.first();
    auto* f = t->entries.first();
    while (e && f) {
      const ini_entry_t& x = s->entries.next(e);
      const ini_entry_t& y = t->entries.next(f);
      if (x.key != y.key || x.value != y.value) return false;
    }
    // A cursor that is still set means one section has more entries than the other.
    if (e || f) return false;
  }
  return !p && !q;
}

}  // namespace

// Any bytes at all, malformed UTF-8 in particular: load, save, load is a
// fixed point, through real files for part of the rounds.
TEST(IniFile, AnyBytesLoadSaveLoadIsAFixedPoint)
{
  // The NUL is built with a count because a plain "\0" literal would convert to an empty string.
  const std::vector<std::string> pieces = {
      "[", "]", "=", " ", "\t", "\r", "\n", "a", "b", std::string(1, '\0'),
      "\xc0\x8a", "\xc1\x9d", "\xe0\x80\x8a", "\xed\xa0\x80", "\xed\xbf\xbf", "\xf4\x90\x80\x80",
      "\xf8\x88\x80\x80\x80", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\xc3", "\x80", "\xff", "\xfe"};
  TempDir dir;
  std::mt19937 rng(2024);
  for (int round = 0; round < 4000; ++round) {
    std::string text;
    for (unsigned n = rng() % 40; n > 0; --n) {
      if (rng() % 4 == 0)
        text += static_cast<char>(rng() % 256);
      else
        text += pieces[rng() % pieces.size()];
    }
    std::vector<char> exact(text.begin(), text.end());  // heap block of the exact size
    ini_file_t once = parse_ini_text(exact.data(), exact.size());
    std::string saved;
    ini_file_t twice;
    // One round in 20, so 200 of the 4000, goes through the disk. The save overwrites the very
    // file that was loaded, and once is replaced by the loaded result.
    if (round % 20 == 0) {
      dir.write("f.ini", text);
      once = load_ini_file(dir.file("f.ini"));
      ASSERT_TRUE(save_ini_file(dir.file("f.ini"), once));
      saved = dir.read("f.ini");
      twice = load_ini_file(dir.file("f.ini"));
    } else {
      saved = format_ini_text(once);
      twice = parse(saved);
    }
    ASSERT_TRUE(same_contents(once, twice)) << "input: " << testing::PrintToString(text);
    ASSERT_EQ(format_ini_text(twice), saved) << "input: " << testing::PrintToString(text);
  }
}

// A save killed half-way leaves "<name>.tmp<pid>.<n>" behind, nobody holding
// it: the next load or save removes it. A temporary file still locked by a
// live writer, and files of other names, are left alone.
TEST(IniFile, LeftoverTemporaryFilesAreRemoved)
{
  TempDir dir;
  dir.write("settings.ini", "\n[a]\nx=1\n");
  dir.write("settings.ini.tmp4242.0", "\n[a]\npassword=secret\n");
  dir.write("other.ini.tmp4242.0", "keep");
  dir.write("settings.ini.bak", "keep");
  // Loading alone triggers the cleanup. It matches the full file name before ".tmp", so the
  // leftover of other.ini is not touched.
  ini_file_t ini = load_ini_file(dir.file("settings.ini"));
  EXPECT_FALSE(std::filesystem::exists(dir.file("settings.ini.tmp4242.0")));
  EXPECT_TRUE(std::filesystem::exists(dir.file("other.ini.tmp4242.0")));
  EXPECT_TRUE(std::filesystem::exists(dir.file("settings.ini.bak")));

  dir.write("settings.ini.tmp4243.7", "stale");
  ASSERT_TRUE(save_ini_file(dir.file("settings.ini"), ini));
  EXPECT_FALSE(std::filesystem::exists(dir.file("settings.ini.tmp4243.7")));

  // A writer in another process, still at work: its file stays.
  const std::string busy = dir.write("settings.ini.tmp4244.0", "busy");
  // The child reports on ready that it holds the lock, and the parent keeps it alive until done is
  // closed.
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    // The child must close its own copy of the write end, or its read on done would never see end
    // of file and it would hang.
    close(done[1]);
    int fd = open(busy.c_str(), O_RDWR);
    char c = flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
    if (write(ready[1], &c, 1) != 1) _exit(1);
    if (read(done[0], &c, 1) < 0) _exit(1);  // until the parent closes the pipe
    // _exit ends the child without running the rest of the test or destroying its copy of dir.
    _exit(0);
  }
  // With the parent's write end closed, a child that dies early makes the read below return 0
  // instead of blocking forever.
  close(ready[1]);
  close(done[0]);
  char c = 0;
  // Waiting for this byte ensures the lock attempt is over before the save looks at the file.
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  EXPECT_EQ(c, 'y');
  ASSERT_TRUE(save_ini_file(dir.file("settings.ini"), ini));
  EXPECT_TRUE(std::filesystem::exists(busy));
  close(done[1]);  // the writer goes away without renaming its file
  int status = 0;
  // The lock goes when the child's descriptor is closed at exit, so the child must be gone before
  // the next load can treat the file as abandoned.
  waitpid(child, &status, 0);
  close(ready[0]);
  load_ini_file(dir.file("settings.ini"));
  EXPECT_FALSE(std::filesystem::exists(busy));
  EXPECT_EQ(dir.read("settings.ini"), "\n[a]\nx=1\n");
}

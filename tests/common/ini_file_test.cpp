#include "common/ini_file.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A file's contents in one string: "[a]x=1,y=2;[b]z=3;"
std::string describe(const ini_file_t& ini)
{
  std::string out;
  for (auto* p = ini.sections.first(); p;) {
    const ini_section_t* s = ini.sections.next(p);
    out += "[" + std::string(s->name.utf8_str()) + "]";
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
  ini_file_t ini = parse("[a]\nx=caf\xe9\n");
  EXPECT_EQ(ini.find_section("a")->entries.first()->data.value, wxString(L"caf\u00e9"));
}

TEST(IniFile, CopiesAreDeep)
{
  ini_file_t a = parse("[a]\nx=1\n[b]\ny=2\n");
  ini_file_t b(a);
  ini_file_t c;
  c = a;
  c = c;  // self-assignment changes nothing
  a.find_section("a")->entries.first()->data.value = "changed";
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
  EXPECT_EQ(dir.read("f.ini"), "\n[a]\nx=1\n\n[b]\n");
}

TEST(IniFile, LoadSaveRoundTrip)
{
  TempDir dir;
  const std::string text = "\n[a]\nx=1\nname=Ștefan\n\n[b]\nz=3\n";
  dir.write("f.ini", text);
  ini_file_t ini = load_ini_file(dir.file("f.ini"));
  ASSERT_TRUE(save_ini_file(dir.file("g.ini"), ini));
  EXPECT_EQ(dir.read("g.ini"), text);
}

TEST(IniFile, MissingOrUnwritable)
{
  TempDir dir;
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
  for (int i = 0; i < 100; ++i) s->entries.append(ini_entry_t{wxString::Format("k%d", i), "value"});

  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool saved_ok = save_ini_file(dir.file("f.ini"), big);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);

  EXPECT_FALSE(saved_ok);
  EXPECT_EQ(dir.read("f.ini"), "\n[old]\nx=1\n");
  int files = 0;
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
    for (char& c : text) c = alphabet[rng() % (sizeof alphabet - 1)];
    std::vector<char> exact(text.begin(), text.end());  // heap block of the exact size
    ini_file_t once = parse_ini_text(exact.data(), exact.size());
    std::string saved = format_ini_text(once);
    ini_file_t twice = parse(saved);
    ASSERT_EQ(describe(once), describe(twice)) << "input: " << testing::PrintToString(text);
    ASSERT_EQ(format_ini_text(twice), saved);
  }
}

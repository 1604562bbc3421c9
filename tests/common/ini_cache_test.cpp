#include "common/ini_cache.h"

#include "common/skin_path.h"
#include "support/temp_dir.h"
#include "support/numbered.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <random>
#include <sys/stat.h>

namespace {

// A skin directory in a temporary folder, with a fresh cache.
class IniCache : public testing::Test {
protected:
  IniCache()
  {
    ini_cache_clear();
    skin_set_dir(dir.path());
  }
  ~IniCache() override
  {
    ini_cache_clear();
    skin_set_dir("");
  }
  wxString path(const char* name) const { return wxString::FromUTF8(dir.file(name)); }

  TempDir dir;
};

}  // namespace

TEST_F(IniCache, TypedValues)
{
  dir.write("skin.ini",
            "[s]\nr2=10,20\nr4=1,2,3,4\nr1=7\np1=7\np2=10, 20\np3=abc\nc=300,128,-1\nc2=256,0,0\n"
            "i=12px\nzero=0\nneg=-5\nbig=99999999999\nsmall=-99999999999\nstr=hello world\n"
            "blank=   \nplus=+3\n");
  const wxString f = "skin.ini";
  EXPECT_EQ(ini_get_rect("s", "r2", f), wxRect(10, 20, 20, 20));
  EXPECT_EQ(ini_get_rect("s", "r4", f), wxRect(1, 2, 3, 4));
  EXPECT_EQ(ini_get_rect("s", "r1", f), wxRect(7, 7, 7, 7));
  EXPECT_EQ(ini_get_pair("s", "p1", f), wxPoint(7, 7));
  EXPECT_EQ(ini_get_pair("s", "p2", f), wxPoint(10, 20));
  EXPECT_EQ(ini_get_pair("s", "p3", f, wxPoint(5, 5)), wxPoint(0, 0));
  EXPECT_EQ(ini_get_colour("s", "c", f), wxColour(44, 128, 255));
  EXPECT_EQ(ini_get_colour("s", "c2", f, wxColour(1, 2, 3)), wxColour(0, 0, 0));
  EXPECT_EQ(ini_get_int("s", "i", f), 12);
  EXPECT_EQ(ini_get_int("s", "zero", f, 5), 0);
  EXPECT_EQ(ini_get_int("s", "neg", f), -5);
  EXPECT_EQ(ini_get_int("s", "plus", f), 3);
  EXPECT_EQ(ini_get_int("s", "big", f), INT_MAX);
  EXPECT_EQ(ini_get_int("s", "small", f), INT_MIN);
  EXPECT_EQ(ini_get_string("s", "str", f, "x"), "hello world");
  // Defaults: only for missing or empty text.
  EXPECT_EQ(ini_get_int("s", "missing", f, 5), 5);
  EXPECT_EQ(ini_get_int("s", "blank", f, 5), 5);
  EXPECT_EQ(ini_get_int("nosection", "i", f, 5), 5);
  EXPECT_EQ(ini_get_int("s", "i", "nofile.ini", 5), 5);
  EXPECT_EQ(ini_get_rect("s", "missing", f, wxRect(1, 2, 3, 4)), wxRect(1, 2, 3, 4));
  EXPECT_EQ(ini_get_pair("s", "missing", f, wxPoint(8, 9)), wxPoint(8, 9));
  EXPECT_EQ(ini_get_colour("s", "missing", f, wxColour(1, 2, 3)), wxColour(1, 2, 3));
  EXPECT_EQ(ini_get_string("s", "missing", f, "def"), "def");
}

TEST_F(IniCache, SmallSkinPathGoesThroughTheSkinDirectory)
{
  dir.write("small/skin.ini", "[s]\nk=4\n");
  EXPECT_EQ(ini_get_int("s", "k", "small/skin.ini"), 4);
}

TEST_F(IniCache, SettersFormatAndPersist)
{
  EXPECT_TRUE(ini_set_rect("s", "rect_a", wxRect(1, -2, 3, 4), "t.ini"));
  EXPECT_TRUE(ini_set_pair("s", "pos_a", wxPoint(5, 6), "t.ini"));
  EXPECT_TRUE(ini_set_int("s", "opt_a", -7, "t.ini"));
  EXPECT_TRUE(ini_set_string("s", "name", wxString::FromUTF8("Ștefan"), "t.ini"));
  EXPECT_EQ(dir.read("t.ini"), "\n[s]\nrect_a=1,-2,3,4\npos_a=5,6\nopt_a=-7\nname=Ștefan\n");
  ini_cache_clear();
  EXPECT_EQ(ini_get_rect("s", "rect_a", "t.ini"), wxRect(1, -2, 3, 4));
  EXPECT_EQ(ini_get_string("s", "name", "t.ini"), wxString::FromUTF8("Ștefan"));
}

TEST_F(IniCache, SetAndDeleteRewriteTheFile)
{
  const wxString f = path("settings.ini");
  dir.write("settings.ini", "[a]\nx=1\ny=2\n[a]\nx=9\n");
  EXPECT_EQ(ini_get(f, "a", "x"), "1");  // the first of two same-named sections

  // An existing key keeps its place; the first section is the one written.
  EXPECT_TRUE(ini_set(f, "a", "x", "3"));
  EXPECT_EQ(dir.read("settings.ini"), "\n[a]\nx=3\ny=2\n\n[a]\nx=9\n");

  // A new key in a new section goes to the end of the file at once.
  EXPECT_TRUE(ini_set(f, "b", "z", "4"));
  EXPECT_EQ(dir.read("settings.ini"), "\n[a]\nx=3\ny=2\n\n[a]\nx=9\n\n[b]\nz=4\n");

  // A deleted key does not come back with the next set.
  EXPECT_TRUE(ini_delete(f, "a", "x"));
  EXPECT_EQ(ini_get(f, "a", "x"), "");
  EXPECT_TRUE(ini_set(f, "a", "w", "5"));
  EXPECT_EQ(dir.read("settings.ini"), "\n[a]\ny=2\nw=5\n\n[a]\nx=9\n\n[b]\nz=4\n");

  // Deleting what is not there writes nothing.
  const std::string before = dir.read("settings.ini");
  EXPECT_FALSE(ini_delete(f, "a", "missing"));
  EXPECT_FALSE(ini_delete(f, "missing", "y"));
  EXPECT_EQ(dir.read("settings.ini"), before);

  // Setting the value a key already holds writes nothing either (the
  // marker shows that the file was not written again); another value does.
  dir.write("settings.ini", "# not written again\n");
  EXPECT_TRUE(ini_set(f, "a", "w", "5"));
  EXPECT_EQ(ini_get(f, "a", "w"), "5");
  EXPECT_EQ(dir.read("settings.ini"), "# not written again\n");
  EXPECT_TRUE(ini_set(f, "a", "w", "6"));
  EXPECT_EQ(dir.read("settings.ini"), "\n[a]\ny=2\nw=6\n\n[a]\nx=9\n\n[b]\nz=4\n");
}

// Lookups go through an index of the first section of each name and the
// first entry of each key; sets and deletes keep it right where names
// repeat, and a large section reads back every key.
TEST_F(IniCache, LookupsFollowRepeatedNamesSetsAndDeletes)
{
  const wxString f = path("settings.ini");
  std::string text = "[a]\nx=1\nx=2\n[b]\ny=3\n[a]\nx=9\nz=4\n[big]\n";
  for (int i = 0; i < 2000; ++i) text += numbered("k", i) + "=" + std::to_string(i * 3) + "\n";
  dir.write("settings.ini", text);
  EXPECT_EQ(ini_get(f, "a", "x"), "1");
  EXPECT_EQ(ini_get(f, "a", "z"), "");  // only in the second [a]
  EXPECT_EQ(ini_get(f, "b", "y"), "3");
  for (int i = 0; i < 2000; i += 97) { EXPECT_EQ(ini_get(f, "big", numbered("k", i)), std::to_string(i * 3)); }
  // the second x of the first [a] is the first once the first goes
  EXPECT_TRUE(ini_delete(f, "a", "x"));
  EXPECT_EQ(ini_get(f, "a", "x"), "2");
  EXPECT_TRUE(ini_delete(f, "a", "x"));
  EXPECT_EQ(ini_get(f, "a", "x"), "");
  EXPECT_FALSE(ini_delete(f, "a", "x"));
  // new keys and sections are found at once
  EXPECT_TRUE(ini_set(f, "a", "x", "5"));
  EXPECT_TRUE(ini_set(f, "c", "w", "6"));
  EXPECT_TRUE(ini_set(f, "big", "k2000", "7"));
  EXPECT_EQ(ini_get(f, "a", "x"), "5");
  EXPECT_EQ(ini_get(f, "c", "w"), "6");
  EXPECT_EQ(ini_get(f, "big", "k2000"), "7");
  EXPECT_EQ(ini_get(f, "big", "k1999"), "5997");
  // and read the same from the file
  ini_cache_clear();
  EXPECT_EQ(ini_get(f, "a", "x"), "5");
  EXPECT_EQ(ini_get(f, "a", "z"), "");
  EXPECT_EQ(ini_get(f, "c", "w"), "6");
  EXPECT_EQ(ini_get(f, "big", "k2000"), "7");
}

TEST_F(IniCache, EmptyValueLivesOnlyForThisRun)
{
  const wxString f = path("settings.ini");
  EXPECT_TRUE(ini_set(f, "a", "x", "1"));
  EXPECT_TRUE(ini_set(f, "a", "y", ""));
  EXPECT_TRUE(get_cached_ini(f).contents.find_section("a")->entries.find(wxString("y")) != nullptr);
  EXPECT_EQ(ini_get(f, "a", "y"), "");
  ini_cache_clear();
  EXPECT_TRUE(get_cached_ini(f).contents.find_section("a")->entries.find(wxString("y")) == nullptr);
  EXPECT_EQ(ini_get(f, "a", "x"), "1");
}

TEST_F(IniCache, CacheIsNotRefreshedFromDisk)
{
  const wxString f = path("settings.ini");
  dir.write("settings.ini", "[a]\nx=1\n");
  EXPECT_EQ(ini_get(f, "a", "x"), "1");
  dir.write("settings.ini", "[a]\nx=2\n");
  EXPECT_EQ(ini_get(f, "a", "x"), "1");
}

TEST_F(IniCache, RefusesWhatTheFileCannotHold)
{
  const wxString f = path("settings.ini");
  EXPECT_FALSE(ini_set(f, "a", "x", "1\n[registry]\nlang=xx"));
  EXPECT_FALSE(ini_set(f, "a", "k=v", "1"));
  EXPECT_FALSE(ini_set(f, "a", "two words", "1"));
  EXPECT_FALSE(ini_set(f, "a", "", "1"));
  EXPECT_FALSE(ini_set(f, "a", "[x", "1"));
  EXPECT_FALSE(ini_set(f, "a]", "x", "1"));
  EXPECT_FALSE(ini_set(f, "my section", "x", "1"));
  EXPECT_FALSE(ini_set(f, "", "x", "1"));
  // The reader trims the blanks around a value.
  EXPECT_FALSE(ini_set(f, "a", "x", " 1"));
  EXPECT_FALSE(ini_set(f, "a", "x", "1\t"));
  EXPECT_FALSE(ini_set(f, "a", "x", "  "));
  // Code points UTF-8 cannot hold.
  EXPECT_FALSE(ini_set(f, "a", "x", wxString(wchar_t(0xD800))));
  EXPECT_FALSE(ini_set(f, "a", wxString(L"k") + wxString(wchar_t(0xDFFF)), "1"));
  EXPECT_EQ(get_cached_ini(f).contents.sections.count(), 0);
  EXPECT_EQ(dir.read("settings.ini"), "");
}

TEST_F(IniCache, FailedSaveKeepsTheChangeForTheNextSave)
{
  const wxString f = path("missing/settings.ini");
  EXPECT_FALSE(ini_set(f, "a", "x", "1"));
  EXPECT_EQ(ini_get(f, "a", "x"), "1");
  std::filesystem::create_directory(dir.file("missing"));
  EXPECT_TRUE(ini_set(f, "a", "y", "2"));
  EXPECT_EQ(dir.read("missing/settings.ini"), "\n[a]\nx=1\ny=2\n");
}

TEST_F(IniCache, PrivateFilesAreOwnerOnly)
{
  const wxString f = path("settings.ini");
  ini_set_private(f);
  EXPECT_TRUE(ini_set(f, "registry", "lang", "en"));
  struct stat st;
  ASSERT_EQ(stat(dir.file("settings.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Whatever ini_set accepts reads back unchanged from the file.
TEST_F(IniCache, AcceptedValuesReadBackUnchanged)
{
  const wxString f = path("settings.ini");
  const wchar_t alphabet[] = L" \t=[]x;#\u00e9\u0219\u20ac\U0001F600\r\n";
  std::mt19937 rng(99);
  std::vector<std::pair<wxString, wxString>> accepted;
  for (int i = 0; i < 400; ++i) {
    wxString key = wxString::Format("k%d", i);
    wxString value;
    for (unsigned n = rng() % 8; n > 0; --n) value += alphabet[rng() % (sizeof alphabet / sizeof alphabet[0] - 1)];
    if (ini_set(f, "s", key, value)) accepted.emplace_back(key, value);
  }
  EXPECT_GT(accepted.size(), 50u);
  ini_cache_clear();
  for (const auto& [key, value] : accepted) EXPECT_EQ(ini_get(f, "s", key), value) << key;
}

// The private mode belongs to the file name: a file created after the cache
// was dropped is owner-only too.
TEST_F(IniCache, PrivateModeOutlivesTheCache)
{
  const wxString f = path("private.ini");
  ini_set_private(f);
  ini_cache_clear();
  EXPECT_TRUE(ini_set(f, "registry", "lang", "en"));
  struct stat st;
  ASSERT_EQ(stat(dir.file("private.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

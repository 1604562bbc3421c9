#include "table/player_notes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>

#include "app/deferred_writes.h"
#include "app/settings.h"
#include "common/atomic_file.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"
#include "table/seat_menu.h"
#include "table/table_model.h"
#include "scripted_hand.h"

namespace {

std::string utf8(const wxString& s) { return s.utf8_string(); }

std::vector<int> ids(const std::vector<seat_menu_item_t>& items)
{
  std::vector<int> out;
  for (const auto& i : items) out.push_back(i.id);
  return out;
}

}  // namespace

TEST(PlayerNotes, HexNamesKeepEveryPlayerInsideTheLoginsFolder)
{
  EXPECT_EQ(hex_encode("Bob"), "426F62");
  EXPECT_EQ(hex_encode(""), "");
  EXPECT_EQ(hex_encode("../x"), "2E2E2F78");
  EXPECT_EQ(hex_encode(wxString::FromUTF8("\xC3\xA9")), "C3A9");  // é as UTF-8
  EXPECT_EQ(note_path("/r", "A", "Bob"), "/r/notes/41/426F62");
  EXPECT_NE(note_folder("/r", "A"), note_folder("/r", "B"));
}

TEST(PlayerNotes, WrittenWholeOwnerOnlyAndReadBackPerLogin)
{
  TempDir dir;
  EXPECT_EQ(read_note(note_path(dir.path(), "A", "Bob")), "");  // no file
  ASSERT_TRUE(write_note(dir.path(), "A", "Bob", wxString::FromUTF8("tight [b]aggressive[/b] \xC3\xA9")));
  EXPECT_EQ(utf8(read_note(note_path(dir.path(), "A", "Bob"))), "tight [b]aggressive[/b] \xC3\xA9");
  struct stat st{};
  ASSERT_EQ(::stat(note_path(dir.path(), "A", "Bob").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Another login on the same computer does not see it.
  EXPECT_EQ(read_note(note_path(dir.path(), "B", "Bob")), "");
  // Rewritten: the new text replaces the old one; no temporary is left.
  ASSERT_TRUE(write_note(dir.path(), "A", "Bob", "short"));
  EXPECT_EQ(read_note(note_path(dir.path(), "A", "Bob")), "short");
  // An empty note leaves an empty file, which reads as no note.
  ASSERT_TRUE(write_note(dir.path(), "A", "Bob", ""));
  EXPECT_EQ(read_note(note_path(dir.path(), "A", "Bob")), "");
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(note_folder(dir.path(), "A"))) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 1);
  // A notes folder that cannot be made loses the edit, nothing else.
  dir.write("blocked/notes", "a file where the folder should be");
  EXPECT_FALSE(write_note(dir.file("blocked"), "A", "Bob", "x"));
}

// As in the program, notes written on the writing thread: the new note is
// read back at once, even before it lands, and is on the disk afterwards.
TEST(PlayerNotes, NotesWrittenOnTheWritingThreadReadBackAtOnce)
{
  TempDir dir;
  ASSERT_TRUE(deferred_writes_start());
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(write_note(dir.path(), "A", "Bob", wxString::Format("note %d", i)));
  EXPECT_EQ(read_note(note_path(dir.path(), "A", "Bob")), "note 19");
  deferred_writes_stop();
  EXPECT_EQ(dir.read("notes/41/426F62"), "note 19");
  EXPECT_EQ(read_note(note_path(dir.path(), "A", "Bob")), "note 19");
}

TEST(PlayerNotes, OnlyTheFirst256BytesAreReadAndSavedNotesFitThem)
{
  TempDir dir;
  // Written by another program: 300 bytes, and a NUL ends a note early.
  dir.write("notes/41/426F62", std::string(300, 'x'));
  EXPECT_EQ(read_note(note_path(dir.path(), "A", "Bob")).length(), 256u);
  dir.write("notes/41/436172", std::string("abc\0def", 7));
  EXPECT_EQ(read_note(note_path(dir.path(), "A", "Car")), "abc");
  // A two-byte character cut by the limit is dropped, not shown broken.
  dir.write("notes/41/446F6E", std::string(255, 'y') + "\xC3\xA9" + "zz");
  EXPECT_EQ(utf8(read_note(note_path(dir.path(), "A", "Don"))), std::string(255, 'y'));
  // Not UTF-8 at all: shown byte for byte.
  dir.write("notes/41/457665", "caf\xE9");
  EXPECT_EQ(read_note(note_path(dir.path(), "A", "Eve")).length(), 4u);

  // 255 Cyrillic characters are 510 bytes: saved cut to whole characters.
  wxString cyr;
  for (int i = 0; i < kNoteMaxChars; ++i) cyr += wxUniChar(0x0436);
  EXPECT_EQ(note_bytes(cyr).size(), 256u);
  ASSERT_TRUE(write_note(dir.path(), "A", "Fay", cyr));
  EXPECT_EQ(read_note(note_path(dir.path(), "A", "Fay")), cyr.Left(128));
  wxString odd = "x" + cyr;
  EXPECT_EQ(note_bytes(odd).size(), 255u);
}

TEST(SeatMenu, ItemsBySeatKindViewAndLogin)
{
  seat_menu_input_t other;
  other.logged_in = true;
  other.seat = 3;
  other.taken = true;
  other.my_seat = 1;
  const std::vector<int> note_block = {ID_SEATMENU_NOTE, ID_SEATMENU_BLOCK_CHAT, ID_SEATMENU_BLOCK_PICTURE};
  const std::vector<int> places = {ID_SEATMENU_SIT_HERE, ID_SEATMENU_PREF_SEAT, ID_SEATMENU_CLEAR_PREF_SEAT};
  std::vector<int> all = note_block;
  all.push_back(-1);
  all.insert(all.end(), places.begin(), places.end());

  struct row {
    const char* what;
    seat_menu_input_t in;
    std::vector<int> expect;
  };
  std::vector<row> rows;
  rows.push_back({"another player, seated", other, all});
  auto own = other;
  own.seat = 1;
  rows.push_back({"own seat: places without sit here", own, {ID_SEATMENU_PREF_SEAT, ID_SEATMENU_CLEAR_PREF_SEAT}});
  auto small = other;
  small.small_view = true;
  rows.push_back({"small view: note and blocks", small, note_block});
  auto watching = other;
  watching.my_seat = -1;
  rows.push_back({"watcher: note and blocks", watching, note_block});
  auto empty_watch = watching;
  empty_watch.taken = false;
  rows.push_back({"empty seat while watching: no menu", empty_watch, {}});
  auto empty_seated = other;
  empty_seated.taken = false;
  rows.push_back({"empty seat while seated: places", empty_seated, places});
  auto logged_out = other;
  logged_out.logged_in = false;
  rows.push_back({"logged out: no menu", logged_out, {}});
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(ids(seat_menu_items(r.in)), r.expect);
  }

  // Labels follow the state; "Forget" only with a preferred place.
  auto marked = other;
  marked.has_note = marked.chat_blocked = marked.picture_blocked = true;
  marked.preferred_place = 0;
  const auto items = seat_menu_items(marked);
  EXPECT_EQ(items[0].label, "Edit player note");
  EXPECT_EQ(items[1].label, "Enable player chat");
  EXPECT_EQ(items[2].label, "Enable player image");
  EXPECT_TRUE(items.back().enabled);
  const auto plain = seat_menu_items(other);
  EXPECT_EQ(plain[0].label, "Make a note on this player");
  EXPECT_EQ(plain[1].label, "Disable player chat");
  EXPECT_EQ(plain[2].label, "Disable player image");
  EXPECT_FALSE(plain.back().enabled);
}

TEST(SeatMenu, BlockTogglesPersistInTheSettingsFile)
{
  TempDir dir;
  const wxString saved = settings_file();
  settings_use_file(wxString::FromUTF8(dir.file("settings.ini").c_str()));
  // A name the file format cannot hold as a key stays one key.
  const wxString name = "Bob [x]=1";
  const wxString section = settings_chat_section("Alice");
  for (const char* expect : {"blocked", "on", "blocked"}) {
    settings_set(name, toggled_block_value(settings_get(name, section)), section);
    EXPECT_EQ(settings_get(name, section), expect);
  }
  const std::string text = dir.read("settings.ini");
  EXPECT_NE(text.find("[Alice_chat]"), std::string::npos) << text;
  EXPECT_EQ(text.find("Bob [x]"), std::string::npos) << text;
  settings_use_file(saved);
}

// "Sit here" and the preferred place: the own seat takes the clicked seat's
// screen place; only the preferred place is stored.
TEST(SeatMenu, OwnSeatMovesToTheClickedPlace)
{
  struct Lobby : CTableLobbyLink {
    std::map<std::pair<wxString, wxString>, wxString> stored;
    bool is_logged_in() const override { return true; }
    wxString login_name() const override { return "Alice"; }
    wxString registry_value(const wxString&) const override { return wxString(); }
    bool set_settings_value(const wxString& s, const wxString& k, const wxString& v) override
    {
      stored[{s, k}] = v;
      return true;
    }
  } lobby;
  TempDir dir;
  CTableModel m(5 << 10, lobby, wxString::FromUTF8(dir.file("HH").c_str()));
  const scripted_record snap = oak_hand()[0];
  m.handle(snap.h, snap.payload.data(), snap.payload.size());
  ASSERT_EQ(m.my_seat(), 0);
  EXPECT_EQ(m.place_of(0), 0);

  table_effects_t fx = m.move_own_seat_to(4, false);
  EXPECT_EQ(m.place_of(0), 4);
  EXPECT_EQ(m.place_of(1), 5);
  EXPECT_EQ(m.place_of(2), 0);
  EXPECT_TRUE(lobby.stored.empty());
  ASSERT_EQ(fx.size(), 1u);
  EXPECT_EQ(fx[0].kind, table_effect_kind::all_seats);

  // Seat 3 now stands at place 1: the own seat goes there and stays there.
  m.move_own_seat_to(3, true);
  EXPECT_EQ(m.place_of(0), 1);
  EXPECT_EQ(m.preferred_place(), 1);
  EXPECT_EQ((lobby.stored[{"registry", "prefseat_6"}]), "1");

  m.forget_preferred_place();
  EXPECT_EQ(m.preferred_place(), -1);
  EXPECT_EQ((lobby.stored[{"registry", "prefseat_6"}]), "-1");
  EXPECT_EQ(m.place_of(0), 1);  // the seats stay

  // Out of range: nothing.
  EXPECT_TRUE(m.move_own_seat_to(6, true).empty());
  EXPECT_TRUE(m.move_own_seat_to(-1, true).empty());
}

// A note whose write fails (the folder became read-only): the player is told
// once, the new note is what the seat reads, and the next write of any file
// takes it to the disk once it can be written again.
TEST(FailedSave, NoteStaysReadableThePlayerIsToldOnceAndTheNextWriteRetries)
{
  SmallDisk disk;
  if (!disk.ok()) GTEST_SKIP() << disk.why();
  std::atomic<int> told{0};
  deferred_writes_on_failure([&] { ++told; });
  ASSERT_TRUE(deferred_writes_start());  // after the disk: the thread sees it
  const std::string bob = note_path(disk.path(), "A", "Bob");
  const std::string cid = note_path(disk.path(), "A", "Cid");
  ASSERT_TRUE(write_note(disk.path(), "A", "Bob", "calls too much"));
  deferred_writes_flush();
  ASSERT_EQ(disk.read("notes/41/426F62"), "calls too much");

  ASSERT_TRUE(disk.set_read_only(true));
  EXPECT_TRUE(write_note(disk.path(), "A", "Bob", "bluffs the river"));
  deferred_writes_flush();
  EXPECT_TRUE(write_note(disk.path(), "A", "Cid", "never folds"));
  deferred_writes_flush();
  EXPECT_EQ(told.load(), 1);
  EXPECT_EQ(read_note(bob), "bluffs the river");
  EXPECT_EQ(read_note(cid), "never folds");
  EXPECT_TRUE(deferred_failed(bob));
  EXPECT_EQ(disk.read("notes/41/426F62"), "calls too much");  // the old note, whole

  ASSERT_TRUE(disk.set_read_only(false));
  ASSERT_TRUE(write_note(disk.path(), "A", "Dan", "limps"));
  deferred_writes_flush();
  EXPECT_EQ(disk.read("notes/41/426F62"), "bluffs the river");
  EXPECT_EQ(disk.read("notes/41/436964"), "never folds");
  EXPECT_FALSE(deferred_failed(bob));
  EXPECT_EQ(told.load(), 1);
  deferred_writes_stop();
  deferred_writes_on_failure({});
}

// Temporaries of note writes killed midway, in any login's folder, go at
// start-up; the notes themselves stay.
TEST(Leftover, NoteTemporariesOfKilledWritesGoAtStartUp)
{
  TempDir dir;
  ASSERT_TRUE(write_note(dir.path(), "A", "Bob", "calls too much"));
  ASSERT_TRUE(write_note(dir.path(), "B", "Cid", "never folds"));
  const std::string bob = note_path(dir.path(), "A", "Bob");
  const std::string cid = note_path(dir.path(), "B", "Cid");
  for (const std::string& note : {bob, cid}) {
    const pid_t pid = fork();
    if (pid == 0) {
      char temp[512];
      if (!atomic_temp_name(note.data(), note.size(), temp, sizeof temp)) _exit(1);
      const int fd = ::open(temp, O_WRONLY | O_CREAT | O_EXCL, 0600);
      if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || !write_all(fd, "half a not")) _exit(2);
      ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
  }
  dir.write("notes/41/426F62.crash", "an earlier version's crash copy");
  const auto count = [&](const std::string& folder) {
    return std::distance(std::filesystem::directory_iterator(dir.file(folder)), std::filesystem::directory_iterator());
  };
  ASSERT_EQ(count("notes/41"), 3);
  ASSERT_EQ(count("notes/42"), 2);

  remove_note_leftovers(dir.path());
  EXPECT_EQ(count("notes/41"), 1);
  EXPECT_EQ(count("notes/42"), 1);
  EXPECT_EQ(read_note(bob), "calls too much");
  EXPECT_EQ(read_note(cid), "never folds");
}

/*
 * Drives the update controller without a window, network or process start. A test feeds it the
 * list as the completion of the first download, and the controller compares the installed files
 * with the list's digests, asks its question, and queues jobs that the fake host only records.
 * Further events stand for downloads that end, progress or fail. To finish, the controller closes
 * the window through the host, which calls on_close and, if that agrees, launch, so an exec is
 * already recorded when on_event returns. Since nothing is downloaded, a test writes the new file
 * itself before reporting it done.
 */
#include <gtest/gtest.h>
#include <wx/intl.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "updater/upd_controller.h"
#include "updater/update_files.h"

using namespace upd;

namespace {

// The window, as the controller sees it: records everything, answers
// questions from a script, and closes the way the real window does.
class fake_host : public upd_host {
public:
  void enqueue(const download_job_t& job) override { jobs.push_back(job); }
  bool confirm(const wxString& text, const wxString&, upd_question) override
  {
    questions.push_back(text.utf8_string());
    // Runs before the answer is given, so a test can deliver an event while the question is still
    // open.
    if (during_question) during_question();
    // Scripted answers are used up from the front; with none left, every question is answered yes.
    bool yes = answers.empty() ? true : answers.front();
    if (!answers.empty()) answers.erase(answers.begin());
    return yes;
  }
  void message(const wxString& text, const wxString& caption) override
  {
    messages.push_back(caption.utf8_string() + ": " + text.utf8_string());
  }
  void repaint(upd_area area) override { repaints.push_back(area); }
  void close_window() override
  {
    ++closes;
    // The state check keeps a controller that is already closed from being closed and launched
    // again.
    if (ctrl && ctrl->state() != upd_state::closed && ctrl->on_close()) ctrl->launch();
  }
  // A real exec does not return when it succeeds. This one does, so after each recorded start the
  // controller goes on as if the start had failed. The digest is taken from the open descriptor,
  // not from the path, and so shows which content would run.
  void exec(int fd, const std::string& path, const std::vector<std::string>& argv, bool hand_on_lock) override
  {
    execs.push_back(path);
    locks_handed_on.push_back(hand_on_lock);
    exec_argv = argv;
    exec_digests.push_back(fd_md5(fd));
  }

  // Set after construction, because the controller needs the host first.
  CUpdController* ctrl = nullptr;
  std::vector<download_job_t> jobs;
  std::vector<std::string> questions, messages, execs, exec_argv, exec_digests;
  std::vector<bool> answers;
  std::vector<bool> locks_handed_on;
  std::vector<upd_area> repaints;
  std::function<void()> during_question;
  int closes = 0;
};

upd::wxPokerEvent file_done(const std::string& held = std::string(), bool with_data = false)
{
  upd::wxPokerEvent e(UPD_EVT_FILE_DONE);
  // Only a held download brings its bytes with the event; for a stored file the event is bare.
  if (with_data) {
    e.set_bytes(held.data(), held.size());
    e.set_value(int64_t(held.size()));
  }
  return e;
}

upd::wxPokerEvent progress(int64_t value, int64_t total, const std::string& path)
{
  upd::wxPokerEvent e(UPD_EVT_PROGRESS);
  e.set_value(value);
  e.set_total(total);
  e.set_text(path);
  return e;
}

upd::wxPokerEvent error(const std::string& text)
{
  upd::wxPokerEvent e(UPD_EVT_ERROR);
  e.set_text(text);
  return e;
}

std::string md5_of(const std::string& s) { return md5_hex(s.data(), s.size()); }

class ControllerTest : public ::testing::Test {
protected:
  ControllerTest() : ctrl(host, "morvaskupdater", dir.path()) { host.ctrl = &ctrl; }
  // Feeds the list as its download's completion.
  void list(const std::string& text)
  {
    // Starting queues exactly one job, the list itself. A failed ASSERT in this helper leaves only
    // the helper, not the test that called it.
    ctrl.start();
    ASSERT_EQ(host.jobs.size(), 1u);
    EXPECT_TRUE(host.jobs[0].keep_in_memory);
    EXPECT_EQ(host.jobs[0].remote_path, "/updates/updates.def.gz");
    // Cleared so that tests count only the jobs the list gives rise to.
    host.jobs.clear();
    ctrl.on_event(file_done(text, true));
  }

  TempDir dir;
  fake_host host;
  // Declared after the folder and the host, since it is built from both.
  CUpdController ctrl;
};

}  // namespace

TEST_F(ControllerTest, AllCurrentStartsTheLastExecutableWithoutAQuestion)
{
  dir.write("morvaskupdater", "me");
  dir.write("client", "client v1");
  dir.write("other", "other");
  dir.write("a/b.dat", "data");
  // The key "updater" stands for the updater's own file, here morvaskupdater. The section for the
  // other platform is ignored: its client.exe is absent and would otherwise be queued.
  list("[global]\nfilesprefix=/files\nexeprefix_gtk=/exe\n[files]\na/b.dat=" + md5_of("data") +
       "\n[executables_gtk]\nupdater=" + md5_of("me") + "\nother = " + md5_of("other") + "\nclient=" +
       md5_of("client v1") + "\n[executables_msw]\nclient.exe=00\n");
  EXPECT_TRUE(host.questions.empty());
  EXPECT_TRUE(host.jobs.empty());
  // The program to start is the last entry of the executables section, so "client" wins over
  // "other".
  EXPECT_EQ(ctrl.program_name, "client");
  EXPECT_EQ(host.execs, (std::vector<std::string>{"./client"}));
  EXPECT_EQ(host.exec_argv, (std::vector<std::string>{"./client"}));
  EXPECT_EQ(host.locks_handed_on, (std::vector<bool>{false}));  // the client never holds the lock
  // What runs is the file that was digested.
  EXPECT_EQ(host.exec_digests, (std::vector<std::string>{md5_of("client v1")}));
  // The fake exec returns, as a failed one would.
  EXPECT_EQ(ctrl.exit_status(), UPD_EXIT_CLIENT);
  EXPECT_EQ(ctrl.state(), upd_state::closed);
  EXPECT_EQ(ctrl.file_bar(), 100);
  EXPECT_EQ(ctrl.total_bar(), 100);
}

TEST_F(ControllerTest, OutdatedFilesAskOnceAndCountToAllDone)
{
  dir.write("client", "old client");
  list("[global]\nfilesprefix=/files\nexeprefix_gtk=/exe\n[files]\na/b.dat=" + md5_of("new data") +
       "\nmissing.dat=" + md5_of("m") + "\n[executables_gtk]\nclient=" + md5_of("new client") + "\n");
  // Three outdated files, but a single question for all of them.
  EXPECT_EQ(host.questions.size(), 1u);
  ASSERT_EQ(host.jobs.size(), 3u);
  EXPECT_EQ(host.jobs[0].remote_path, "/files/a/b.dat.gz");
  EXPECT_EQ(host.jobs[0].local_name, "a/b.dat.gz");
  EXPECT_EQ(host.jobs[0].md5, md5_of("new data"));
  // The flag comes from the section an entry stands in: set for the client, not for a data file.
  EXPECT_FALSE(host.jobs[0].executable);
  EXPECT_EQ(host.jobs[2].remote_path, "/exe/client.gz");
  EXPECT_TRUE(host.jobs[2].executable);
  EXPECT_EQ(ctrl.state(), upd_state::downloading);
  EXPECT_EQ(ctrl.jobs_total, 3);

  ctrl.on_event(progress(30000000, 40000000, "/files/a/b.dat.gz"));
  // In 32 bits the product 30000000 * 100 = 3000000000 would overflow; the result here is 75.
  EXPECT_EQ(ctrl.file_bar(), 75);  // 64-bit arithmetic
  EXPECT_EQ(ctrl.status_text(), "Downloading: b.dat");
  host.repaints.clear();
  ctrl.on_event(progress(35000000, 40000000, "/files/a/b.dat.gz"));
  EXPECT_EQ(host.repaints, (std::vector<upd_area>{upd_area::file_bar}));  // same name: only the bar

  ctrl.on_event(file_done());
  // One of three jobs gives 33, rounded down. Nothing may start before the third is reported.
  EXPECT_EQ(ctrl.total_bar(), 33);
  ctrl.on_event(file_done());
  EXPECT_TRUE(host.execs.empty());
  // Must be on disk before the last completion, because the client's digest is checked again
  // before it is started.
  dir.write("client", "new client");
  ctrl.on_event(file_done());
  EXPECT_EQ(host.execs, (std::vector<std::string>{"./client"}));
}

TEST_F(ControllerTest, AClientThatDoesNotMatchItsDigestIsNotStarted)
{
  dir.write("client", "client v1");
  list("[executables_gtk]\nclient=" + md5_of("client v1") + "\n");
  ASSERT_EQ(host.execs.size(), 1u);
  // Altered between the check of the list and the start: refused.
  fake_host h2;
  CUpdController c2(h2, "morvaskupdater", dir.path());
  h2.ctrl = &c2;
  c2.start();
  c2.on_event(file_done("[executables_gtk]\nclient=" + md5_of("other") + "\n", true));
  // The jobs were not cleared here, unlike in list(), so the list's own job is counted as well.
  ASSERT_EQ(h2.jobs.size(), 2u);  // the list, then the client
  c2.on_event(file_done());  // the download "arrived" but the file is still the old one
  EXPECT_TRUE(h2.execs.empty());
  ASSERT_EQ(h2.messages.size(), 1u);
  EXPECT_EQ(h2.messages[0], "Error: Could not start client");
}

TEST_F(ControllerTest, EachKindOfErrorHasItsExitStatus)
{
  // The last row holds a reason that is none of the named ones; it falls back to the status for
  // servers.
  struct {
    int64_t failure;
    int status;
  } cases[] = {
      {UPD_FAIL_SERVERS, UPD_EXIT_SERVERS}, {UPD_FAIL_TLS, UPD_EXIT_TLS},
      {UPD_FAIL_DAMAGED, UPD_EXIT_DAMAGED}, {UPD_FAIL_STORAGE, UPD_EXIT_STORAGE},
      {UPD_FAIL_START, UPD_EXIT_CANNOT_START}, {77, UPD_EXIT_SERVERS},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failure);
    // An error closes a controller for good, so each row needs a fresh one. The error comes while
    // the list itself is still awaited.
    fake_host h;
    CUpdController ctl(h, "morvaskupdater", dir.path());
    h.ctrl = &ctl;
    ctl.start();
    upd::wxPokerEvent e = error("why");
    e.set_value(c.failure);
    ctl.on_event(e);
    EXPECT_EQ(ctl.exit_status(), c.status);
    EXPECT_EQ(ctl.state(), upd_state::closed);
  }
}

TEST_F(ControllerTest, ErrorsDeclinesAndCancelStartNothing)
{
  // An error event: a box, the close, no exec.
  list("[files]\nx=" + md5_of("x") + "\n[executables_gtk]\nclient=00\n");
  // Two jobs are queued at this point, as no file exists and the digest "00" matches nothing.
  ctrl.on_event(error("http code: 404"));
  EXPECT_EQ(host.messages.back(),
            "Fatal error: Error updating the software! ('http code: 404').\nPlease contact support!");
  EXPECT_TRUE(host.execs.empty());
  EXPECT_EQ(ctrl.state(), upd_state::closed);
  // Late events after the close are dropped.
  ctrl.on_event(file_done());
  ctrl.on_event(file_done());
  ctrl.on_event(error("again"));
  EXPECT_EQ(host.messages.size(), 1u);
  EXPECT_TRUE(host.execs.empty());
}

TEST_F(ControllerTest, DeclinedQuestionQueuesNothing)
{
  // Scripted before the list is fed, because the question comes while the list is being handled.
  host.answers = {false};
  list("[files]\nx=" + md5_of("x") + "\ny=" + md5_of("y") + "\n");
  EXPECT_EQ(host.questions.size(), 1u);
  EXPECT_TRUE(host.jobs.empty());
  EXPECT_EQ(ctrl.state(), upd_state::closed);
  EXPECT_TRUE(host.execs.empty());
  EXPECT_EQ(ctrl.exit_status(), UPD_EXIT_CANCELLED);
}

TEST_F(ControllerTest, CancelYesClosesCancelNoGoesOn)
{
  list("[files]\nx=" + md5_of("x") + "\n[executables_gtk]\nclient=00\n");
  // Set only after list(), whose own question would otherwise take this answer.
  host.answers = {false};
  ctrl.on_cancel();
  EXPECT_EQ(ctrl.state(), upd_state::downloading);
  // A notification that arrives while the question is open waits for the answer.
  host.answers = {true};
  // The completion arrives inside confirm(). Once the answer is yes the controller is closed, and
  // the event must not lead to a start.
  host.during_question = [&] { ctrl.on_event(file_done()); };
  ctrl.on_cancel();
  EXPECT_EQ(ctrl.state(), upd_state::closed);
  EXPECT_TRUE(host.execs.empty());
  EXPECT_EQ(ctrl.exit_status(), UPD_EXIT_CANCELLED);
}

TEST_F(ControllerTest, UpdaterFirstQueuesOnlyTheUpdater)
{
  dir.write("morvaskupdater", "v1");
  list("[global]\nexeprefix_gtk=/exe\n[executables_gtk]\nupdater=" + md5_of("v2") + "\nclient=" + md5_of("c") +
       "\n[files]\nx=" + md5_of("x") + "\n");
  // The updater stands first and is outdated, so the client and the data file after it are not
  // queued. The new updater will deal with them from its own reading.
  ASSERT_EQ(host.jobs.size(), 1u);
  EXPECT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(host.jobs[0].remote_path, "/exe/morvaskupdater.gz");
  // The new version is stored under a tmp_ name beside the running updater instead of over it.
  EXPECT_EQ(host.jobs[0].local_name, "tmp_morvaskupdater.gz");
  EXPECT_EQ(host.jobs[0].md5, md5_of("v2"));
  EXPECT_EQ(ctrl.state(), upd_state::self_updating);
  // The new updater arrives: phase one starts it with our path and "update".
  dir.write("tmp_morvaskupdater", "v2");
  ctrl.on_event(file_done());
  EXPECT_EQ(host.execs, (std::vector<std::string>{"./tmp_morvaskupdater"}));
  // The first argument tells the temporary copy which file it is to replace.
  EXPECT_EQ(host.exec_argv, (std::vector<std::string>{"./tmp_morvaskupdater", "./morvaskupdater", "update"}));
  EXPECT_EQ(host.locks_handed_on, (std::vector<bool>{true}));  // the new updater keeps it
  // exec "failed" (the fake returns): the copy is removed and a box shown.
  EXPECT_FALSE(std::filesystem::exists(dir.file("tmp_morvaskupdater")));
  EXPECT_EQ(host.messages.back(), "Fatal error: Error updating the updater !");
  EXPECT_EQ(host.exec_digests, (std::vector<std::string>{md5_of("v2")}));
  EXPECT_EQ(ctrl.exit_status(), UPD_EXIT_SELF_UPDATE);
}

TEST_F(ControllerTest, FileBeforeUpdaterQueuesBothInOrder)
{
  dir.write("morvaskupdater", "v1");
  list("[global]\nfilesprefix=/f\nexeprefix_gtk=/exe\n[files]\nx=" + md5_of("x") + "\n[executables_gtk]\nupdater=" +
       md5_of("v2") + "\n");
  // The data file asks once when it is found outdated, and the updater's entry asks again. Jobs
  // keep the order of the list, so the updater is started only after the data file has arrived.
  EXPECT_EQ(host.questions.size(), 2u);
  ASSERT_EQ(host.jobs.size(), 2u);
  EXPECT_EQ(host.jobs[0].local_name, "x.gz");
  EXPECT_EQ(host.jobs[1].local_name, "tmp_morvaskupdater.gz");
  ctrl.on_event(file_done());  // x
  EXPECT_TRUE(host.execs.empty());
  // A tampered download never runs.
  dir.write("tmp_morvaskupdater", "tampered");
  ctrl.on_event(file_done());
  EXPECT_TRUE(host.execs.empty());
  EXPECT_EQ(host.messages.back(), "Fatal error: Error updating the updater !");
}

TEST_F(ControllerTest, HostileListsAreRejectedWhole)
{
  // Climbing out, absolute paths, empty parts, backslashes and single dots are all refused, even
  // where the result would still lie inside, as with "a/./b".
  const char* names[] = {"../x", "/abs", "a/../../x", "a//b", "a\\\\b", ".", "a/./b"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    fake_host h;
    CUpdController c(h, "morvaskupdater", dir.path());
    h.ctrl = &c;
    c.start();
    h.jobs.clear();
    // The harmless entry comes first and would be queued on its own; that no job is left shows the
    // whole list is dropped.
    std::string text = "[files]\nok=" + md5_of("ok") + "\n" + name + "=" + md5_of("evil") +
                       "\n[executables_gtk]\nclient=00\n";
    c.on_event(file_done(text, true));
    EXPECT_TRUE(h.jobs.empty());
    EXPECT_TRUE(h.questions.empty());
    EXPECT_TRUE(h.execs.empty());
    ASSERT_EQ(h.messages.size(), 1u);
    EXPECT_NE(h.messages[0].find("outside the installation"), std::string::npos);
  }
  // The program to start is a list name too.
  fake_host h;
  CUpdController c(h, "morvaskupdater", dir.path());
  h.ctrl = &c;
  c.start();
  // The digest is no excuse: the name is refused before any question of whether the file matches.
  c.on_event(file_done("[executables_gtk]\n../../bin/sh=00\n", true));
  EXPECT_TRUE(h.execs.empty());
  EXPECT_EQ(h.messages.size(), 1u);
}

TEST_F(ControllerTest, ListsNamingTheUpdatersFileOrANameTwiceAreRejectedWhole)
{
  // The tail of an entry: each row puts a name in front of it, and two equal names then differ in
  // nothing.
  const std::string d = "=" + md5_of("x") + "\n";
  struct {
    const char* what;
    std::string list;
    const char* message;
  } cases[] = {
      {"the updater as the program", "[executables_gtk]\nclient" + d + "morvaskupdater" + d,
       "names the updater's own file: 'morvaskupdater'"},
      {"the updater as a file", "[files]\nmorvaskupdater" + d + "[executables_gtk]\nclient" + d,
       "names the updater's own file: 'morvaskupdater'"},
      {"its temporary copy", "[files]\ntmp_morvaskupdater" + d, "names the updater's own file"},
      // Replaced by a download, the lock would be on a file no one opens.
      {"its lock file", "[files]\nmorvaskupdater.lock" + d, "names the updater's own file: 'morvaskupdater.lock'"},
      {"a name in both sections", "[files]\nclient" + d + "[executables_gtk]\nclient" + d,
       "names 'client' more than once"},
      {"a name twice in one section", "[files]\na/b" + d + "c" + d + "a/b" + d, "names 'a/b' more than once"},
      {"the updater's entry twice", "[executables_gtk]\nupdater" + d + "client" + d + "updater" + d,
       "names 'updater' more than once"},
      {"the updater's entry and its file", "[executables_gtk]\nupdater" + d + "[files]\nmorvaskupdater" + d,
       "names the updater's own file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fake_host h;
    CUpdController ctl(h, "morvaskupdater", dir.path());
    h.ctrl = &ctl;
    ctl.start();
    h.jobs.clear();
    ctl.on_event(file_done(c.list, true));
    EXPECT_TRUE(h.jobs.empty());
    EXPECT_TRUE(h.questions.empty());
    EXPECT_TRUE(h.execs.empty());
    ASSERT_EQ(h.messages.size(), 1u);
    // Rows give only a part of the text, since the full message has more around it; the whole is
    // printed on a mismatch.
    EXPECT_NE(h.messages[0].find(c.message), std::string::npos) << h.messages[0];
    EXPECT_EQ(ctl.exit_status(), UPD_EXIT_LIST_REJECTED);
  }
  // A data file that merely shares the updater entry's key is a file like any other.
  dir.write("updater", "x");
  // The key means the updater only in the executables section. Here the file exists with the right
  // digest and the list names no program, so the run ends with nothing to do.
  list("[files]\nupdater" + d);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(ctrl.exit_status(), UPD_EXIT_OK);
}

TEST_F(ControllerTest, AProgramBehindAFolderLinkIsNeitherTakenAsCurrentNorStarted)
{
  TempDir outside;
  // The content matches the listed digest, so only the place of the file can be the reason to
  // refuse it.
  outside.write("evil", "evil");
  std::filesystem::create_directory_symlink(outside.path(), dir.file("link"));
  list("[executables_gtk]\nlink/evil=" + md5_of("evil") + "\n");
  // Not current (it cannot be read as a file of the installation): queued.
  ASSERT_EQ(host.jobs.size(), 1u);
  EXPECT_EQ(host.jobs[0].local_name, "link/evil.gz");
  // Even if its download were reported done, it is not started.
  ctrl.on_event(file_done());
  EXPECT_TRUE(host.execs.empty());
  EXPECT_EQ(host.messages.back(), "Error: Could not start link/evil");
  EXPECT_EQ(ctrl.exit_status(), UPD_EXIT_CLIENT);
}

TEST_F(ControllerTest, ListsWithoutSectionsOrProgramEndQuietly)
{
  list("no sections here\n");
  EXPECT_EQ(host.messages, (std::vector<std::string>{"Fatal error: Fatal error #2"}));
  EXPECT_TRUE(host.execs.empty());
  EXPECT_EQ(ctrl.exit_status(), UPD_EXIT_LIST_REJECTED);

  fake_host h;
  CUpdController c(h, "morvaskupdater", dir.path());
  h.ctrl = &c;
  c.start();
  // Having a section but no program is no error: the controller closes without a box, unlike the
  // list before it.
  c.on_event(file_done("[global]\nfilesprefix=/f\n", true));
  EXPECT_TRUE(h.execs.empty());
  EXPECT_TRUE(h.messages.empty());
  EXPECT_EQ(c.state(), upd_state::closed);
  EXPECT_EQ(c.exit_status(), UPD_EXIT_OK);
}

TEST_F(ControllerTest, ListGrammarAsTheServerWritesIt)
{
  // CR, LF and CRLF line ends, blanks around "=", empty values, a prefix
  // that comes after the files it would apply to.
  dir.write("morvaskupdater", "me");
  // Lines are applied in order, so "first" gets no prefix while "second", after the [global] part,
  // gets /later. A section may be opened again, and the entry without a digest queues nothing,
  // which leaves two jobs.
  list("\r\n  [files]  \r\nfirst = " + md5_of("1") + "  \r\nempty=\r\n[global]\rfilesprefix = /later\r[files]\nsecond=" +
       md5_of("2") + "\n");
  ASSERT_EQ(host.jobs.size(), 2u);
  EXPECT_EQ(host.jobs[0].remote_path, "/first.gz");
  EXPECT_EQ(host.jobs[1].remote_path, "/later/second.gz");
}

TEST(ControllerHelpers, NamesAndPercentages)
{
  // Only the folders and a final .gz go; other endings stay.
  EXPECT_EQ(display_file_name("/exe/game.exe.gz"), "game.exe");
  EXPECT_EQ(display_file_name("/updates/updates.def.gz"), "updates.def");
  EXPECT_EQ(display_file_name("plain"), "plain");
  EXPECT_EQ(percent_of(30000000, 40000000), 75);
  EXPECT_EQ(percent_of(int64_t(5) << 40, int64_t(10) << 40), 50);
  // A total of 0 gives 0 instead of a division by zero, and a value above its total is held at
  // 100.
  EXPECT_EQ(percent_of(5, 0), 0);
  EXPECT_EQ(percent_of(50, 10), 100);
}

TEST(ControllerFuzz, DamagedListsNeverQueueAnUnsafeName)
{
  TempDir dir;
  const std::string base = "[global]\nfilesprefix=/files\nexeprefix_gtk=/exe\n[files]\na/b.dat=" + md5_of("x") +
                           "\nc.dat=" + md5_of("y") + "\n[executables_gtk]\nupdater=" + md5_of("u") + "\nclient=" +
                           md5_of("c") + "\n";
  // Holds the characters the list grammar and the path rules care about. The embedded zero byte is
  // among them; the subtraction where a character is picked leaves out only the final terminator.
  const char alphabet[] = "[]=/.\\\r\n \t\0ab_gtk";
  // A fixed seed makes every run produce the same 1500 texts, so a failure can be repeated. The
  // shift drops the low bits, which repeat quickly in a generator of this kind.
  uint32_t seed = 12345;
  auto rnd = [&] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  for (int round = 0; round < 1500; ++round) {
    std::string text = base;
    int edits = 1 + int(rnd() % 8);
    for (int e = 0; e < edits; ++e) {
      // The position may be one past the end. That suits an insertion, while erasing and
      // overwriting skip it.
      size_t pos = rnd() % (text.size() + 1);
      switch (rnd() % 3) {
        case 0: text.insert(pos, 1, alphabet[rnd() % (sizeof alphabet - 1)]); break;
        case 1: if (pos < text.size()) text.erase(pos, 1); break;
        default: if (pos < text.size()) text[pos] = char(rnd() & 0xff); break;
      }
    }
    if (round % 100 == 0) text += std::string(100000, 'k');  // a very long line
    fake_host h;
    CUpdController c(h, "morvaskupdater", dir.path());
    h.ctrl = &c;
    c.start();
    c.on_event(file_done(text, true));
    // The list's own job is still among these, so its name is held to the same rule.
    for (const download_job_t& j : h.jobs) {
      SCOPED_TRACE(text);
      EXPECT_TRUE(is_safe_relative_path(j.local_name)) << j.local_name;
    }
    // Searching backwards from position 0 can match only at the start, so this tests for the "./"
    // prefix.
    for (const std::string& path : h.execs) EXPECT_EQ(path.rfind("./", 0), 0u);
  }
  // Nothing was written anywhere.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

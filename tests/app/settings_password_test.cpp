/*
 * Checks that a saved password can be read back only with the key of the user who saved it. The
 * key lives under XDG_DATA_HOME, so pointing that variable at another folder acts as a change of
 * user, and the fixture restores it after each test. Text that cannot be read gives an empty
 * password. Two older stored forms, plain text and one bound to the machine, are read as well.
 */
#include "app/settings_password.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

namespace {

// Each test runs as a user whose data directory is a fresh folder.
class Password : public testing::Test {
protected:
  void SetUp() override
  {
    // The value is copied before use_user changes the variable, since getenv's pointer may not
    // survive that. had_old_ tells an unset variable from an empty one.
    const char* old = std::getenv("XDG_DATA_HOME");
    had_old_ = old != nullptr;
    if (old) old_ = old;
    use_user(user_a_);
  }
  void TearDown() override
  {
    if (had_old_) setenv("XDG_DATA_HOME", old_.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
  }
  static void use_user(const TempDir& home) { setenv("XDG_DATA_HOME", home.path().c_str(), 1); }

  TempDir user_a_, user_b_;
  bool had_old_ = false;
  std::string old_;
};

std::string hex_of(const std::string& bytes)
{
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

TEST_F(Password, RoundTripNeverStoresTheClearText)
{
  const wxString password = wxString::FromUTF8("s3cret pässwörd");
  wxString stored = protect_password(password);
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(stored.length() % 2, 0u);
  EXPECT_EQ(stored, stored.Upper());
  EXPECT_EQ(stored.find("s3cret"), wxString::npos);
  // Hex digits would hide the clear characters by themselves, so the password's hex form is
  // searched for too.
  EXPECT_EQ(stored.find(hex_of("s3cret")), wxString::npos);
  EXPECT_NE(protect_password(password), stored);  // a fresh nonce each time
  EXPECT_EQ(unprotect_password(stored), password);
  EXPECT_EQ(unprotect_password(stored.Lower()), password);

  struct stat st {};
  ASSERT_EQ(stat(password_key_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(password_key_path(), user_a_.path() + "/morvaskholdem/key");
}

TEST_F(Password, OtherUserOrChangedTextReadsEmpty)
{
  wxString stored = protect_password("hunter2");
  ASSERT_FALSE(stored.empty());

  use_user(user_b_);
  EXPECT_EQ(unprotect_password(stored), "");
  EXPECT_EQ(unprotect_password(protect_password("other")), "other");  // user b's own key
  // Back to the key that made the text, so the empty results below come from the damage and not
  // from a wrong key.
  use_user(user_a_);

  for (size_t at : {size_t(2), size_t(30), stored.length() - 1}) {
    wxString changed = stored;
    // One hex digit changes at a time, and the swap gives a different digit whatever stood there:
    // A becomes B, anything else becomes A.
    changed[at] = changed[at] == 'A' ? 'B' : 'A';
    EXPECT_EQ(unprotect_password(changed), "") << at;
  }
  EXPECT_EQ(unprotect_password(stored.Left(stored.length() - 2)), "");
  EXPECT_EQ(unprotect_password("01"), "");
}

TEST_F(Password, OlderFormsAreStillRead)
{
  EXPECT_EQ(protect_password(""), "");
  EXPECT_EQ(unprotect_password(""), "");
  EXPECT_EQ(unprotect_password("abc"), "abc");    // odd length: an old clear password
  EXPECT_EQ(unprotect_password("zz12"), "");      // even length but not hex

  // The machine-bound form, encoded as an old version wrote it.
  uint8_t key = machine_key_byte();
  EXPECT_NE(key & 0x80, 0);
  // The key byte goes first, as it is. Each character is then XORed with a running value that
  // starts as the key and moves on with the 1-based position and the clear character.
  std::string bytes(1, static_cast<char>(key));
  uint8_t running = key;
  const std::string password = "pw42";
  for (size_t i = 0; i < password.size(); ++i) {
    uint8_t c = static_cast<uint8_t>(password[i]);
    bytes += static_cast<char>(c ^ running);
    running = machine_key_next(running, i + 1, c);
  }
  testing::internal::CaptureStdout();
  EXPECT_EQ(unprotect_password(hex_of(bytes)), "pw42");
  // A first byte that is not this machine's key makes the whole text read as empty, though the
  // rest is unchanged.
  bytes[0] = static_cast<char>(key ^ 1);
  EXPECT_EQ(unprotect_password(hex_of(bytes)), "");
  testing::internal::GetCapturedStdout();
}

TEST_F(Password, NoDataDirectoryRemembersNothing)
{
  std::string blocker = user_a_.write("file", "x");
  setenv("XDG_DATA_HOME", blocker.c_str(), 1);  // a file where the folder should be
  testing::internal::CaptureStdout();
  EXPECT_EQ(protect_password("pw"), "");
  testing::internal::GetCapturedStdout();
}

}  // namespace

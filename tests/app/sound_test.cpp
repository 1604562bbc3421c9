/*
 * Checks when a sound reaches the playing backend and in what order. The fixture puts a recording
 * backend in place, so the tests compare a list of calls and need no audio device. A play with a
 * regular file cancels the previous sound first and then starts its own. The last test stands
 * outside the fixture and plays a real wave without the recorder.
 */
#include "app/sound.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

class RecordingBackend : public CSoundBackend {
public:
  void cancel() override { calls.push_back("cancel"); }
  void play(const std::string& file) override { calls.push_back("play " + file); }
  std::vector<std::string> calls;
};

class SoundTest : public ::testing::Test {
protected:
  void SetUp() override { set_sound_backend(&backend); }
  // The backend is a member of the fixture, so it is taken out of use before the fixture is
  // destroyed.
  void TearDown() override { set_sound_backend(nullptr); }
  RecordingBackend backend;
  TempDir dir;
};

TEST_F(SoundTest, CreateKeepsNativeSeparators)
{
  CMySound s;
  EXPECT_TRUE(s.create("snd/deal.wav"));
  EXPECT_EQ(s.file(), "snd/deal.wav");  // '/' is already the native separator
  EXPECT_TRUE(s.is_ok());
}

TEST_F(SoundTest, NothingPlaysWithoutARegularFile)
{
  std::filesystem::create_directories(dir.file("snd/fold.wav"));  // a folder of that name
  struct Case {
    const char* what;
    wxString name;
  } cases[] = {
      {"missing file", wxString::FromUTF8(dir.file("snd/deal.wav").c_str())},
      {"directory", wxString::FromUTF8(dir.file("snd/fold.wav").c_str())},
      {"empty name", wxString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMySound s;
    s.create(c.name);
    // Having nothing to play is no error: play still returns true, and not even a cancel reaches
    // the backend.
    EXPECT_TRUE(s.play());
  }
  EXPECT_TRUE(backend.calls.empty());
}

TEST_F(SoundTest, NewestSoundCutsThePreviousOne)
{
  std::string a = dir.write("snd/deal.wav", "RIFF");
  std::string b = dir.write("snd/check.wav", "RIFF");
  CMySound deal, check;
  deal.create(wxString::FromUTF8(a.c_str()));
  check.create(wxString::FromUTF8(b.c_str()));
  EXPECT_TRUE(deal.play());
  EXPECT_TRUE(check.play());
  check.stop();  // runs to its end: nothing more reaches the backend
  // Even the first play cancels, with nothing before it; stop adds no entry.
  std::vector<std::string> expected = {"cancel", "play " + a, "cancel", "play " + b};
  EXPECT_EQ(backend.calls, expected);
}

// The desktop backend fails quietly where there is no sound service or device.
TEST(SoundDesktopTest, PlaysQuietlyWithoutAudioDevice)
{
  TempDir dir;
  // A valid 8-bit mono PCM wave of 100 samples of silence.
  std::string wav = "RIFF";
  // Numbers in a wave file are stored low byte first: 136 becomes 88 00 00 00 in hex.
  auto le32 = [](uint32_t v) {
    return std::string{char(v & 255), char(v >> 8 & 255), char(v >> 16 & 255), char(v >> 24)};
  };
  auto le16 = [](uint16_t v) { return std::string{char(v & 255), char(v >> 8)}; };
  // The RIFF size counts what follows it, 36 header bytes and 100 of data. One byte per sample
  // makes the byte rate equal the sample rate, 8000. Silence is 128, the middle of the unsigned
  // 8-bit range.
  wav += le32(36 + 100) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(8000) + le32(8000) +
         le16(1) + le16(8) + "data" + le32(100) + std::string(100, char(128));
  CMySound s;
  s.create(wxString::FromUTF8(dir.write("snd/deal.wav", wav).c_str()));
  EXPECT_TRUE(s.play());
  EXPECT_TRUE(s.play());
  sound_shutdown();
}

}  // namespace

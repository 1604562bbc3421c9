/*
 * Checks that picture_file_size finds a picture's dimensions from the file's bytes and gives 0 x 0
 * for input it can't use. The fixture writes real PNG and JPEG files through wxImage, reads them
 * back as raw strings, and writes altered copies for the function to read.
 */
#include "scene/picture_size.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <fstream>
#include <string>

namespace {

class PictureSize : public ::testing::Test {
protected:
  wxString path(const std::string& name) { return wxString::FromUTF8(dir.file(name)); }
  wxString write(const std::string& name, const std::string& bytes)
  {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is handed out.
    std::ofstream(dir.file(name), std::ios::binary) << bytes;
    return path(name);
  }
  std::string read(const wxString& file)
  {
    std::ifstream in(file.fn_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  TempDir dir;
};

}  // namespace

TEST_F(PictureSize, ReadsTheHeaderOfEitherKindWhateverTheName)
{
  const wxImage img(37, 21);
  ASSERT_TRUE(img.SaveFile(path("a.png"), wxBITMAP_TYPE_PNG));
  ASSERT_TRUE(img.SaveFile(path("b.jpg"), wxBITMAP_TYPE_JPEG));
  ASSERT_TRUE(img.SaveFile(path("png_named.jpg"), wxBITMAP_TYPE_PNG));
  for (const char* name : {"a.png", "b.jpg", "png_named.jpg"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(picture_file_size(path(name)), wxSize(37, 21));
  }
  // A comment segment before the frame header is stepped over.
  const std::string jpeg = read(path("b.jpg"));
  // The length field 00 07 counts its own two bytes plus the five of "hello". The explicit 4 keeps
  // the zero byte, where a plain literal would end.
  const std::string comment = std::string("\xFF\xFE\x00\x07", 4) + "hello";
  EXPECT_EQ(picture_file_size(write("comment.jpg", jpeg.substr(0, 2) + comment + jpeg.substr(2))), wxSize(37, 21));
}

TEST_F(PictureSize, HostileOrCutFilesGiveNoSize)
{
  const wxImage img(37, 21);
  ASSERT_TRUE(img.SaveFile(path("b.jpg"), wxBITMAP_TYPE_JPEG));
  ASSERT_TRUE(img.SaveFile(path("a.png"), wxBITMAP_TYPE_PNG));
  const std::string jpeg = read(path("b.jpg")), png = read(path("a.png"));
  std::string png_huge = png;
  // Byte 16 is the top byte of the big-endian width, after 8 signature, 4 length and 4 type bytes:
  // 37 becomes 0x7F000025.
  png_huge[16] = '\x7F';  // a width over two thousand million
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"not a picture", "GIF89a......"},
      {"jpeg start only", jpeg.substr(0, 2)},
      {"jpeg cut in its headers", jpeg.substr(0, 30)},
      {"png cut in its header", png.substr(0, 20)},
      {"png of absurd width", png_huge},
      {"jpeg segment of length 0", std::string("\xFF\xD8\xFF\xE0\x00\x00", 6) + std::string(64, '\0')},
      {"jpeg without a frame header", std::string("\xFF\xD8\xFF\xD9", 4)},
      {"jpeg of zero width", std::string("\xFF\xD8\xFF\xC0\x00\x0B\x08\x00\x15\x00\x00\x03", 12)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(picture_file_size(write("x.bin", c.bytes)), wxSize(0, 0));
  }
  EXPECT_EQ(picture_file_size(path("missing.png")), wxSize(0, 0));
}

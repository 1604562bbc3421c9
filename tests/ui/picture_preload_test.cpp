// The start's backdrop decoded on a worker thread: the window's load takes
// exactly the file's picture, once, and a picture that does not decode is
// left to the caller's own load.
#include "skin_fixture.h"
#include "ui/picture_preload.h"

#include <gtest/gtest.h>

namespace {

TEST(PicturePreload, TheFilesPictureIsTakenOnce)
{
  TempDir tmp;
  const std::string path = tmp.path() + "/back.png";
  save(solid(6, 4, 10, 20, 30), path);
  const wxString file = wxString::FromUTF8(path);
  preload_picture(file);
  CMyBitmap other;
  EXPECT_FALSE(take_preloaded_picture(file + "x", other));  // not the preloaded file
  EXPECT_FALSE(other.is_ok());
  CMyBitmap got;
  ASSERT_TRUE(take_preloaded_picture(file, got));
  EXPECT_EQ(got.width(), 6);
  EXPECT_EQ(got.height(), 4);
  EXPECT_EQ(rgb(got.image(), 5, 3), "10,20,30");
  CMyBitmap again;
  EXPECT_FALSE(take_preloaded_picture(file, again));  // forgotten once taken
}

TEST(PicturePreload, APictureThatDoesNotDecodeIsLeftToTheCaller)
{
  TempDir tmp;
  tmp.write("broken.png", "not a picture");
  for (const std::string name : {"broken.png", "missing.png"}) {
    SCOPED_TRACE(name);
    const wxString file = wxString::FromUTF8(tmp.path() + "/" + name);
    preload_picture(file);
    CMyBitmap got;
    EXPECT_FALSE(take_preloaded_picture(file, got));
    EXPECT_FALSE(got.is_ok());
  }
  // A second preload drops a first one that was never taken.
  const std::string a = tmp.path() + "/a.png", b = tmp.path() + "/b.png";
  save(solid(2, 2, 1, 1, 1), a);
  save(solid(3, 3, 2, 2, 2), b);
  preload_picture(wxString::FromUTF8(a));
  preload_picture(wxString::FromUTF8(b));
  CMyBitmap got;
  EXPECT_FALSE(take_preloaded_picture(wxString::FromUTF8(a), got));
  ASSERT_TRUE(take_preloaded_picture(wxString::FromUTF8(b), got));
  EXPECT_EQ(got.width(), 3);
}

}  // namespace

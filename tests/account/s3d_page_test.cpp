/*
 * Checks the self-submitting HTML form that carries three hidden values to an outside address,
 * from its text to its file on disk. The text tests compare the built page with a copy of the
 * template kept here, so a change to the template has to be made in both places. Others check
 * which addresses count as https and how the return address is derived from the backend's. The
 * file tests use real folders and read modes and links back from the system, because the page must
 * be readable by its owner alone.
 */
#include "account/s3d_page.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

const std::string kTemplateStart =
    "<HTML>\r\n<SCRIPT LANGUAGE='javascript'>\r\nfunction onLoaded() {\r\n\tdocument.getElementById('s3d').submit();"
    "\r\n}\r\n</SCRIPT>\r\n<BODY onLoad='onLoaded()'>\r\n<TABLE WIDTH=100% HEIGHT=100% BORDER=0><TR><TD "
    "VALIGN=center HALIGN=center>";
const std::string kTemplateEnd =
    "<center>If you are not redirected in a few seconds, please click on the button<br><input type=\"submit\" "
    "value=\"Continue\"></center>\r\n</FORM>\r\n</TD></TR></TABLE></BODY>\r\n</HTML>\r\n";

// Puts the values in exactly as given, without escaping. A test therefore has to pass the escaped
// form it expects, which keeps the expected text independent of escape_html.
std::string page(const std::string& action, const std::string& pareq, const std::string& md, const std::string& term)
{
  return kTemplateStart + "<FORM name=\"s3d\" id=\"s3d\" action=\"" + action + "\" method=\"post\">\r\n" +
         "<input type=\"hidden\" name=\"PaReq\" value=\"" + pareq + "\">\r\n" +
         "<input type=\"hidden\" name=\"MD\" value=\"" + md + "\">\r\n" +
         "<input type=\"hidden\" name=\"TermUrl\" value=\"" + term + "\">\r\n" + kTemplateEnd;
}

TEST(SecureStepPage, TemplateWithPlainValues)
{
  EXPECT_EQ(s3d_page_text("https://acs.example/pa", "eJzVWF==", "MD42", "https://web.example/backend/tkvrterm.php"),
            page("https://acs.example/pa", "eJzVWF==", "MD42", "https://web.example/backend/tkvrterm.php"));
}

TEST(SecureStepPage, HostileValuesAreEscapedAndTheRestIsTheTemplate)
{
  const std::string text = s3d_page_text("https://acs.example/?a=1&b=\"><script>x</script>", "'onload='evil()",
                                         "\"><img src=x onerror=alert(1)>", "https://t.example/&'");
  EXPECT_EQ(text, page("https://acs.example/?a=1&amp;b=&quot;&gt;&lt;script&gt;x&lt;/script&gt;",
                       "&#39;onload=&#39;evil()", "&quot;&gt;&lt;img src=x onerror=alert(1)&gt;",
                       "https://t.example/&amp;&#39;"));
  // The search is case-sensitive and the template writes its own tag as <SCRIPT, so a lower-case
  // hit could only come from one of the values.
  EXPECT_EQ(text.find("<script>"), std::string::npos);
  // Escaping is not idempotent: an ampersand that already starts an entity is escaped again, so
  // each value must pass through it exactly once.
  EXPECT_EQ(escape_html("&amp;"), "&amp;amp;");
}

TEST(SecureStepPage, OnlyHttpsAddresses)
{
  for (const char* ok : {"https://acs.example", "HTTPS://ACS.EXAMPLE/x?y=1", "https://a.b:8443/p"})
    EXPECT_TRUE(is_https_url(ok)) << ok;
  // Besides other schemes, this covers a missing host, blanks or tabs anywhere, and a scheme
  // without its two slashes.
  for (const char* bad : {"http://acs.example", "javascript:alert(1)", "file:///etc/passwd", "https://", "https:///x",
                          "https://a b", "https://a\tb", " https://a", "", "ftp://x", "https:acs.example"})
    EXPECT_FALSE(is_https_url(bad)) << bad;
}

TEST(SecureStepPage, TermUrlOnTheBackendHost)
{
  EXPECT_EQ(s3d_term_url("https://web.example:8443/backend/index.php"), "https://web.example:8443/backend/tkvrterm.php");
  // Host and port are kept and the last path part is replaced, but the scheme becomes https even
  // when the backend was reached over http.
  EXPECT_EQ(s3d_term_url("http://127.0.0.1/backend/index.php"), "https://127.0.0.1/backend/tkvrterm.php");
  EXPECT_EQ(s3d_term_url("no scheme"), "");
}

TEST(SecureStepPage, WrittenPrivatelyAsANewFile)
{
  TempDir tmp;
  const std::string dir = tmp.file("run/morvask");
  const wxString url = write_s3d_page(dir, "https://acs.example/pa", "P<", "M", "https://t.example/");
  ASSERT_EQ(url, "file://" + dir + "/s3d.html");
  struct stat st {};
  ASSERT_EQ(stat(dir.c_str(), &st), 0);
  // The mask drops the file type bits that stat puts in the same field, leaving the permissions.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(stat((dir + "/s3d.html").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(tmp.read("run/morvask/s3d.html"), page("https://acs.example/pa", "P&lt;", "M", "https://t.example/"));

  // The next step replaces the page; a start-up removes it.
  write_s3d_page(dir, "https://acs.example/2", "P2", "M2", "https://t.example/");
  EXPECT_NE(tmp.read("run/morvask/s3d.html").find("acs.example/2"), std::string::npos);
  remove_s3d_page(dir);
  EXPECT_NE(access((dir + "/s3d.html").c_str(), F_OK), 0);
}

TEST(SecureStepPage, OpenFolderIsTightenedAndLinksAreNotFollowed)
{
  TempDir tmp;
  const std::string dir = tmp.file("open");
  ASSERT_EQ(mkdir(dir.c_str(), 0777), 0);
  // The umask can take bits away from the mode given to mkdir; chmod is not subject to it, so the
  // folder really is open to everyone before the write.
  chmod(dir.c_str(), 0777);
  ASSERT_FALSE(write_s3d_page(dir, "https://a.example/", "P", "M", "https://t/").empty());
  struct stat st {};
  ASSERT_EQ(stat(dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // A planted link in place of the page is removed, not written through.
  const std::string target = tmp.write("victim.txt", "keep");
  // The page written above has to go first, since symlink fails when the name already exists.
  remove_s3d_page(dir);
  ASSERT_EQ(symlink(target.c_str(), (dir + "/s3d.html").c_str()), 0);
  ASSERT_FALSE(write_s3d_page(dir, "https://a.example/", "P", "M", "https://t/").empty());
  EXPECT_EQ(tmp.read("victim.txt"), "keep");
  // lstat looks at the name itself. stat would follow a surviving link to victim.txt and report a
  // regular file, hiding the failure.
  ASSERT_EQ(lstat((dir + "/s3d.html").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));

  // The folder itself may not be a link.
  const std::string elsewhere = tmp.file("elsewhere");
  // This folder already has the private mode, so the refusal below can only come from the link
  // that leads to it.
  ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
  const std::string linked = tmp.file("linked");
  ASSERT_EQ(symlink(elsewhere.c_str(), linked.c_str()), 0);
  EXPECT_TRUE(write_s3d_page(linked, "https://a.example/", "P", "M", "https://t/").empty());
  EXPECT_NE(access((elsewhere + "/s3d.html").c_str(), F_OK), 0);
  // Nor a file, nor unreachable.
  tmp.write("plain", "x");
  EXPECT_TRUE(write_s3d_page(tmp.file("plain"), "https://a.example/", "P", "M", "https://t/").empty());
  EXPECT_TRUE(write_s3d_page("", "https://a.example/", "P", "M", "https://t/").empty());
}

TEST(SecureStepPage, DefaultFolderIsPerUser)
{
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  // Copied before setenv, which may invalidate the pointer from getenv. After that, saved serves
  // only to tell whether the variable was set; if it was not, the unsetenv below already leaves it
  // that way.
  std::string keep = saved ? saved : "";
  setenv("XDG_RUNTIME_DIR", "/run/user/4242", 1);
  EXPECT_EQ(s3d_default_dir().rfind("/run/user/4242/", 0), 0u);
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_NE(s3d_default_dir().find("/.cache/"), std::string::npos);
  if (saved) setenv("XDG_RUNTIME_DIR", keep.c_str(), 1);
}

}  // namespace

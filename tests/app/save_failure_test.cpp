// The cause a failed save names, from the error the write really gave: a
// missing folder, a file in the folder's place and a folder in the file's
// place each have a text of the catalog, in every language, where the
// system's words would be English.
#include "app/save_failure.h"

#include "common/atomic_file.h"
#include "support/language_fixture.h"
#include "support/temp_dir.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

class SaveFailureTexts : public LanguageTest {};

TEST_F(SaveFailureTexts, AFolderMissingOrInTheFilesPlaceIsToldInThePlayersLanguage)
{
  namespace fs = std::filesystem;
  TempDir folder;
  folder.write("notes", "a file where the folder belongs");
  fs::create_directory(folder.file("settings.ini"));
  const struct {
    const char* target;
    int error;
    const char* cause;
  } cases[] = {{"gone/settings.ini", ENOENT, "their folder is missing"},
               {"notes/616E61", ENOTDIR, "their folder is missing"},
               {"settings.ini", EISDIR, "a folder stands where their file belongs"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    set_language("en");
    errno = 0;
    ASSERT_FALSE(write_file_atomically(folder.file(c.target), "[registry]\n"));
    const int error = errno;
    ASSERT_EQ(error, c.error) << std::strerror(error);
    EXPECT_EQ(save_failed_text(error).BeforeFirst('\n'),
              wxString("Your settings or notes could not be saved: ") + c.cause + ".");
    for (const char* lang : {"ro", "hu", "de", "bg"}) {
      SCOPED_TRACE(lang);
      ASSERT_TRUE(set_language(lang));
      const wxString cause = save_failure_cause(error);
      EXPECT_NE(cause, c.cause);
      for (const wxString& text : {save_failed_text(error), save_lost_text(error)}) {
        EXPECT_TRUE(text.Contains(": " + cause + ".\n")) << text.utf8_string();
        EXPECT_FALSE(text.Contains(std::strerror(error))) << text.utf8_string();
      }
    }
  }
  EXPECT_FALSE(fs::exists(folder.file("gone")));
}

}  // namespace

// Tests that read translated texts: a private settings file, the shipped
// catalogs of the build tree, English again afterwards.
#pragma once

#include "app/language.h"
#include "app/settings.h"
#include "common/ini_cache.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

class LanguageTest : public testing::Test {
protected:
  void SetUp() override
  {
    ini_cache_clear();
    settings_use_file(dir_.file("settings.ini"));
    add_catalog_dir(MORVASK_BINARY_DIR "/locale");
    set_language("en");
  }
  void TearDown() override
  {
    set_language("en");
    ini_cache_clear();
    settings_use_file("settings.ini");
  }

  TempDir dir_;
};

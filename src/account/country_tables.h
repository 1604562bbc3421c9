// The account form's built-in place tables: the countries with their
// two-letter codes, and the state lists of the four countries that have
// one. The rows, their order and their spelling are what the game server
// stores and compares (names and codes travel as code page 1250 bytes), so
// they stay exactly as they are, old names included. Text here is UTF-8.
#pragma once

#include <wx/string.h>

#include <array>
#include <cstddef>

struct country_row_t {
  const char* name;  // UTF-8
  const char* code;  // two letters
};

inline constexpr size_t kCountryCount = 240;
extern const std::array<country_row_t, kCountryCount> country_rows;
extern const std::array<const char*, 52> us_state_names;
extern const std::array<const char*, 13> ca_province_names;
extern const std::array<const char*, 42> ro_district_names;
extern const std::array<const char*, 19> hu_district_names;

// The row of a country name, or -1.
int find_country(const wxString& name);

// The row chosen when the form opens: "România" for Romanian, "Magyarország"
// for Hungarian, row 0 (United States) for every other language.
int preselected_country(const wxString& language_code);

// The state list that goes with a country name: its label (empty with no
// list) and its rows (count 0 with no list).
struct state_list_t {
  wxString label;
  const char* const* rows = nullptr;
  size_t count = 0;
};
state_list_t state_list_for(const wxString& country_name);

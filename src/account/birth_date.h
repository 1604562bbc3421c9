// The birth date dialog's pure parts: the year list, the checks of its OK
// button and the result text. The lobby sends the result as record 1133
// (lobby/session.h date_of_birth_payload).
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>

// The base year: the calendar year of the server clock in the client's
// time zone, or 2007 while the clock reads 0.
int birth_base_year(int32_t server_time);
// 90 years, from base - 18 down to base - 107, as "%d".
wxArrayString birth_years(int base_year);
// "1".."12" and "1".."31".
wxArrayString birth_months();
wxArrayString birth_days();

// The checks in order: a year, month and day chosen (the selected texts,
// empty when none); a phone number; the confirmation ticked. Empty when
// every check passed, else the translated message.
wxString check_birth_date(const wxString& year, const wxString& month, const wxString& day, const wxString& phone,
                          bool confirmed);
// "%s-%s-%s", year first.
wxString birth_date_text(const wxString& year, const wxString& month, const wxString& day);

/*
 * Supplies the birth date dialog's lists, checks and result text without touching a window. The
 * base year from the server clock feeds the year list, and the chosen texts pass the checks before
 * they are joined.
 */
#include "account/birth_date.h"

#include "app/local_time.h"

#include <wx/intl.h>

int birth_base_year(int32_t server_time)
{
  if (server_time == 0) return 2007;
  // Going through uint32_t keeps clock values past January 2038 positive, where the signed field
  // has wrapped below zero.
  const std::time_t t = std::time_t(uint32_t(server_time));
  const std::tm* tm = local_time(&t);
  return tm ? tm->tm_year + 1900 : 2007;
}

wxArrayString birth_years(int base_year)
{
  wxArrayString years;
  // Newest first: base 2007 lists 1989 down to 1900.
  for (int y = base_year - 18; y >= base_year - 107; --y) years.Add(wxString::Format("%d", y));
  return years;
}

namespace {

wxArrayString numbers(int last)
{
  wxArrayString out;
  for (int i = 1; i <= last; ++i) out.Add(wxString::Format("%d", i));
  return out;
}

}  // namespace

wxArrayString birth_months() { return numbers(12); }
wxArrayString birth_days() { return numbers(31); }

wxString check_birth_date(const wxString& year, const wxString& month, const wxString& day, const wxString& phone,
                          bool confirmed)
{
  if (year.empty() || month.empty() || day.empty()) return _("Please select your birth date!");
  if (phone.empty()) return _("Please enter your phone number!");
  if (!confirmed) return _("You must confirm the correctness of your data!");
  return wxString();
}

wxString birth_date_text(const wxString& year, const wxString& month, const wxString& day)
{
  return wxString::Format("%s-%s-%s", year, month, day);
}

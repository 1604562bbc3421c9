/*
 * LOCAL_TEST counts as soon as it exists, so even an empty value selects the test addresses.
 */
#include "app/backend_address.h"

#include "room_config.h"

#include <cstdlib>

wxString backend_address()
{
  return wxString::FromUTF8(std::getenv("LOCAL_TEST") ? room::test_backend_url : room::backend_url);
}

wxString web_site_address()
{
  return wxString::FromUTF8(std::getenv("LOCAL_TEST") ? room::test_web_url : room::web_url);
}

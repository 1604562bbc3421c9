// The address of the room's back-end script (its path ends in
// "/backend/index.php"), on which the hand-history links, the lobby and the
// cashier build their pages. With LOCAL_TEST set it is the test back-end.
#pragma once

#include <wx/string.h>

// Read at each call (the environment is fixed before the toolkit starts).
wxString backend_address();

// The web site's base address (ends with "/"): the news, the banners and the
// help pages are below it. With LOCAL_TEST set it is the test web site.
wxString web_site_address();

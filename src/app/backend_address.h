// The address of the room's back-end script (its path ends in
// "/backend/index.php"), on which the hand-history links, the lobby and the
// cashier build their pages. With LOCAL_TEST set it is the test back-end.
#pragma once

#include <wx/string.h>

// Read at each call (the environment is fixed before the toolkit starts).
wxString backend_address();

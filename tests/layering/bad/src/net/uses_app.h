#include <vector>

#include "common/uses_app.h"
#include "net/uses_app.h"

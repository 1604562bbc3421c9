#include "common/uses_app.h"

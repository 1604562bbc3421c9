// Area library anchor: keeps the library non-empty until its first module lands.

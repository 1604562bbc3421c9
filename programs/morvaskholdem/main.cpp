// The client program morvaskholdem. Started from its installation folder.
#include "my_app.h"

int main(int argc, char** argv) { return morvaskholdem_main(argc, argv); }

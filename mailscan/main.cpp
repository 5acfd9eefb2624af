#include "Startup.h"

int main(int argc, char** argv) { return kel::runKelvane(argc, argv); }

#include "Module1.h"

int main(int argc, char** argv) { return kel::Module1_Main(argc, argv); }

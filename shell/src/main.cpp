#include "lib.h"

int main() { penwick::program_main(); }

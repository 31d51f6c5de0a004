// Linked with every object of penwick_core and nothing of the platform layer: building this
// program is the check that the core does not call into the platform.
int main() { return 0; }

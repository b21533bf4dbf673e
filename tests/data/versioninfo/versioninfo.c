/* The smallest program that can carry a version resource. */
int entry(void) { return 0; }

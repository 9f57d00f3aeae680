#pragma once

// How many descriptors the process has open, to show that a failure leaks none.
int OpenDescriptorCount();

#pragma once

// Settles, before Qt starts, the toolkit's choices that would leave traces outside the program or
// let it freeze: no session bus started for it, no settings store read or written, and no
// shared-memory segments that reach it as descriptors. Leaves whatever the environment already
// says.
void PrepareToolkitEnvironment();

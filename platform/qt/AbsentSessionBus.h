#pragma once

// Where the session has no D-Bus session bus, the program does without one rather than have one
// started for it. Must run before the toolkit first asks for the bus.
void DoWithoutAnAbsentSessionBus();

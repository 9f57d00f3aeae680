#pragma once

// The automatic I/O check that follows every file call: a pending I/O error is read (which
// clears it) and raised at once as an EInOutError.
void InOutCheck();

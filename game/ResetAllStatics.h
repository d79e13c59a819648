#pragma once
// The one test reset: every static of every layer back to its start state, the game module's
// first, then the record layer's (ResetRecordStatics), then the engine's (eng::ResetStatics,
// which also clears every singleton's Instance). The shared test main calls it around each test.
void ResetAllStatics();

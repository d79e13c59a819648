#pragma once
// The test reset of the values-and-record layer (core/ and the record classes of player/): no
// record, no listeners on its events, no cloud slot, no balance table, no upgrade-panel source,
// the time server's address from its flag back to unset.
void ResetRecordStatics();

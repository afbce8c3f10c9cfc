#pragma once
// The travel map's chest slots from the command line, on the record already loaded: list them
// with the time each has left, and open a finished one with the game's own reward draw. The
// trusted clock is the host's here (a tool has no time server); `now` is in its seconds.
#include <cstdint>
#include <string>

namespace sledge_record {

// The host's clock in trusted-clock seconds.
int64_t HostNow();
std::string ChestsListing(int64_t now);
// "" when opened (what it paid in `paid`), else why it was refused; a refusal changes nothing.
std::string OpenChestCommand(const std::string& slot, int64_t now, std::string& paid);

}  // namespace sledge_record

#pragma once
// Screen-script lines shared by the lobby's flow tests.

namespace testing_support {

// A new player's first garage visit: the note about the new spring closes, then its hints are
// answered as they ask: the spring's card twice (equipped), the upgrade button, the purchase
// (the first upgrade is free, so a player without gifts takes it too), and the closing "Got it".
inline constexpr const char* kFirstGarageVisit =
    "tap but_ok\nwait 0.5\n"
    "tap eq_0\nwait 0.3\ntap eq_0\nwait 0.5\n"
    "tap but_improve\nwait 0.5\ntap but_buy\nwait 0.5\n"
    "tap but_okay_detailsEnd\nwait 0.5\n";

}  // namespace testing_support

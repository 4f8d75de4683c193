#pragma once
// The two networks the game talks to. A platform build installs its SDK adapters once at
// start-up (docs/ads.md); everywhere else the desktop test networks serve.
#include "engine/ads/AdNetworkA.h"
#include "engine/ads/AdNetworkB.h"

namespace eng::ads {

class TestNetworkA;
class TestNetworkB;

// Before the game first asks for a network; both must live to the end of the run.
void Install(NetworkA* a, NetworkB* b);
NetworkA& A();
NetworkB& B();

// The desktop test networks (created on first use, never torn down), for the app, the
// scenario runner and tests; whether they are the installed ones or not.
TestNetworkA& TestA();
TestNetworkB& TestB();

}  // namespace eng::ads

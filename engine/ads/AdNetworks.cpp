#include "engine/ads/AdNetworks.h"

#include "engine/ads/TestAdNetworks.h"

#include <atomic>

namespace eng::ads {

namespace {
std::atomic<NetworkA*> installedA{nullptr};
std::atomic<NetworkB*> installedB{nullptr};
}  // namespace

void Install(NetworkA* a, NetworkB* b) {
    installedA = a;
    installedB = b;
}

NetworkA& A() {
    NetworkA* a = installedA;
    return a ? *a : TestA();
}

NetworkB& B() {
    NetworkB* b = installedB;
    return b ? *b : TestB();
}

// Never destroyed: their worker threads may still be reporting while the program exits.
TestNetworkA& TestA() {
    static TestNetworkA* a = new TestNetworkA();
    return *a;
}

TestNetworkB& TestB() {
    static TestNetworkB* b = new TestNetworkB();
    return *b;
}

}  // namespace eng::ads

#pragma once
// The second ad network, shaped like its SDK: initialize with a listener, load and show
// by placement name, and the listener's reports. Reports may arrive on any thread; the
// listener must live as long as the network may report to it (the game keeps its own for
// the whole run).
#include <string>

namespace eng::ads {

enum class ShowCompletion { Completed, Skipped, Unknown };

class ListenerB {
public:
    virtual ~ListenerB() = default;
    virtual void OnInitializationComplete() {}
    virtual void OnInitializationFailed(const std::string& /*message*/) {}
    virtual void OnAdLoaded(const std::string& /*placement*/) {}
    virtual void OnAdFailedToLoad(const std::string& /*placement*/, const std::string& /*message*/) {}
    virtual void OnShowStart(const std::string& /*placement*/) {}
    virtual void OnShowComplete(const std::string& /*placement*/, ShowCompletion /*state*/) {}
    virtual void OnShowFailure(const std::string& /*placement*/, const std::string& /*message*/) {}
    virtual void OnShowClick(const std::string& /*placement*/) {}
};

class NetworkB {
public:
    virtual ~NetworkB() = default;
    virtual void Initialize(const std::string& gameId, bool testMode, ListenerB* listener) = 0;
    virtual void Load(const std::string& placement, ListenerB* listener) = 0;
    virtual void Show(const std::string& placement, ListenerB* listener) = 0;
    // Metadata for the network, such as the player's consent.
    virtual void SetMetaData(const std::string& category, const std::string& key, const std::string& value) = 0;
};

}  // namespace eng::ads

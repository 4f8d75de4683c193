/*
 * Keeps one entry per clip name in a process-wide map and hands out AudioClip handles that share
 * it. Registering writes into the entry already there instead of replacing it, so the map and the
 * handles never come apart. Looking up an unregistered name also creates an entry, which a later
 * registration then fills in.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

#include <cmath>
#include <unordered_map>

namespace eng {

namespace {
std::unordered_map<std::string, std::shared_ptr<AudioClipData>>& Library() {
    static std::unordered_map<std::string, std::shared_ptr<AudioClipData>> clips;
    return clips;
}

std::shared_ptr<AudioClipData>& Entry(const std::string& name) {
    auto& slot = Library()[name];
    if (!slot) {
        slot = std::make_shared<AudioClipData>();
        slot->name = name;
    }
    return slot;
}
}  // namespace

const std::string& AudioClip::name() const {
    static const std::string none;
    return data_ ? data_->name : none;
}

AudioClip AudioClips::Register(const std::string& name, float lengthSeconds) {
    // The negated comparison also catches NaN, for which `>= 0` is false; isfinite then rules out
    // infinity.
    if (!(lengthSeconds >= 0) || !std::isfinite(lengthSeconds)) {
        LogError("audio clip \"" + name + "\": length must be a finite number of seconds >= 0, got " +
                 std::to_string(lengthSeconds));
        lengthSeconds = 0;
    }
    auto& d = Entry(name);
    d->length = lengthSeconds;
    d->known = true;
    d->pcm.reset();
    return AudioClip(d);
}

AudioClip AudioClips::Register(const std::string& name, std::shared_ptr<const AudioPcm> pcm) {
    if (!pcm || pcm->sampleRate <= 0) {
        LogError("audio clip \"" + name + "\": samples need a sample rate > 0" +
                 (pcm ? ", got " + std::to_string(pcm->sampleRate) : std::string(", got none")));
        return Register(name, 0.0f);
    }
    auto& d = Entry(name);
    d->length = pcm->seconds();
    d->known = true;
    d->pcm = std::move(pcm);
    return AudioClip(d);
}

AudioClip AudioClips::Get(const std::string& name) {
    // Must be asked before Entry, which inserts the name. That insertion is what keeps a second
    // lookup from warning again.
    const bool isNew = Library().find(name) == Library().end();
    auto& d = Entry(name);
    if (isNew) LogWarning("unknown audio clip \"" + name + "\": it plays silent, with length 0");
    return AudioClip(d);
}

bool AudioClips::Has(const std::string& name) {
    auto it = Library().find(name);
    // An entry made only by Get has `known` false, so asking for a clip doesn't make it count as
    // registered.
    return it != Library().end() && it->second->known;
}

}  // namespace eng

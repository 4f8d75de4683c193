#pragma once
// Sound clips by name. A clip is a shared handle to one library entry, so a length
// registered after content has loaded still reaches every source that holds the clip.
// A clip may carry samples for a device backend; the null backend needs only the length.
#include "engine/core/TypeRegistry.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

// Mono samples of a clip. Never changed once shared, so the audio thread reads them
// without locks while the game thread holds a reference.
struct AudioPcm {
    std::vector<float> samples;  // -1..1
    int sampleRate = 0;          // frames per second
    float seconds() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};

struct AudioClipData {
    std::string name;
    float length = 0;    // seconds
    bool known = false;  // registered, not just asked for
    std::shared_ptr<const AudioPcm> pcm;  // null: silent, length only
};

class AudioClip {
public:
    AudioClip() = default;  // no clip
    const std::string& name() const;
    float length() const { return data_ ? data_->length : 0.0f; }
    // The samples as registered when asked; null for a length-only clip.
    std::shared_ptr<const AudioPcm> pcm() const { return data_ ? data_->pcm : nullptr; }
    explicit operator bool() const { return data_ != nullptr; }
    bool operator==(const AudioClip& o) const { return data_ == o.data_; }
    const AudioClipData* data() const { return data_.get(); }

private:
    friend class AudioClips;
    explicit AudioClip(std::shared_ptr<const AudioClipData> d) : data_(std::move(d)) {}
    std::shared_ptr<const AudioClipData> data_;
};

// The process-wide clip library (clips are assets, shared by every world).
class AudioClips {
public:
    // Defines a silent clip or changes its length (dropping any samples); a negative
    // length is an error and reads as 0.
    static AudioClip Register(const std::string& name, float lengthSeconds);
    // Defines a clip with samples, its length taken from them. Voices already playing
    // the old samples finish on those. Null or rate <= 0 is an error: a silent clip of length 0.
    static AudioClip Register(const std::string& name, std::shared_ptr<const AudioPcm> pcm);
    // The clip of that name; an unknown name gives a silent clip of length 0 and one
    // warning per name.
    static AudioClip Get(const std::string& name);
    static bool Has(const std::string& name);
};

// Content writes a clip as its name; "" or null for none.
template <>
struct FieldCodec<AudioClip> {
    static const char* Name() { return "audio clip"; }
    static void Read(AudioClip& c, const Json& j, RefResolver*) {
        if (j.is_null()) {
            c = {};
            return;
        }
        if (!j.is_string()) detail::Expected("clip name", j);
        const auto name = j.get<std::string>();
        c = name.empty() ? AudioClip{} : AudioClips::Get(name);
    }
    static Json Write(const AudioClip& c, const RefResolver*) { return c ? Json(c.name()) : Json(nullptr); }
    static void Remap(AudioClip&, const RemapTable&) {}
};

}  // namespace eng

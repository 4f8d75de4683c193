#pragma once
// Sound clips by name. A clip is a shared handle to one library entry, so a length
// registered after content has loaded still reaches every source that holds the clip.
// The device backend will attach samples to the entries; the null backend needs only
// the length.
#include "engine/core/TypeRegistry.h"

#include <memory>
#include <string>

namespace eng {

struct AudioClipData {
    std::string name;
    float length = 0;    // seconds
    bool known = false;  // registered, not just asked for
};

class AudioClip {
public:
    AudioClip() = default;  // no clip
    const std::string& name() const;
    float length() const { return data_ ? data_->length : 0.0f; }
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
    // Defines a clip or changes its length; a negative length is an error and reads as 0.
    static AudioClip Register(const std::string& name, float lengthSeconds);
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

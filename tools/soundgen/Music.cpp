// Music loops: a chord progression on a pad, a bass line, a drum pattern and, in the
// second half, an arpeggio with an echo. Every note is written around the end of the
// buffer, so a loop's last chord rings on into its first bar.
#include "tools/soundgen/Dsp.h"
#include "tools/soundgen/Recipes.h"

#include <array>
#include <string_view>

namespace soundgen::recipes {

namespace {

struct SongPlan {
    uint64_t seed;
    double bpm;
    int bars;
    int barsPerChord;
    int key;                               // MIDI note of the tonic, bass octave
    std::vector<std::vector<int>> chords;  // semitones above the key, chord root first
    std::string_view kick;                 // 16 steps a bar: 'x' hit
    std::string_view snare;                // 'x' hit, 'g' ghost note
    std::string_view hat;                  // 'x' closed, 'o' open
    std::string_view bass;                 // 'R' root, 'F' fifth, 'O' octave; '.' lets it ring
    int arpEvery;                          // steps per arpeggio note; 0: none
    double arpSaw;                         // 0: soft triangle .. 1: bright
    double padCutoff;
    float drums;   // drum level
    double swing;  // delay of every second sixteenth, in steps
};

// The world playlist: a bright drive, a minor cruise, a funky one and a quick one; then
// the calm menu track.
const SongPlan& Plan(Song song) {
    static const std::array<SongPlan, 5> kPlans = {{
        {11, 112, 16, 2, 43, {{0, 4, 7}, {7, 11, 14}, {9, 12, 16}, {5, 9, 12}},  //
         "x...x...x...x...", "....x.......x...", "x.x.x.x.x.x.x.xo", "R.R.R.R.R.R.F.O.", 2, 0.35, 1500, 1.0f, 0},
        {22, 92, 16, 2, 45, {{0, 3, 7}, {8, 12, 15}, {3, 7, 10}, {10, 14, 17}},  //
         "x.....x...x.....", "....x.......x..g", "x.xxx.x.x.xxx.xo", "R..R..R.R.....F.", 4, 0.1, 1200, 0.9f, 0.12},
        {33, 104, 16, 2, 38, {{0, 3, 7, 10}, {5, 8, 12, 15}, {10, 14, 17, 21}, {3, 7, 10, 14}},  //
         "x..x..x...x..x..", "....x..g.g..x...", "xxxxxxxxxxxxxxxo", "R.RO..R.R.FR..O.", 1, 0.5, 1800, 1.0f, 0.18},
        {44, 120, 16, 2, 41, {{0, 4, 7, 11}, {5, 9, 12, 16}, {2, 5, 9, 12}, {7, 11, 14, 17}},  //
         "x...x...x...x..x", "....x.......x...", "..x...x...x...o.", "R...R.O.R...F.R.", 2, 0.6, 2200, 1.0f, 0},
        {55, 84, 16, 2, 36, {{0, 4, 7, 11}, {9, 12, 16, 19}, {2, 5, 9, 12}, {7, 11, 14, 17}},  //
         "x.........x.....", "........g.......", "..x...x...x...x.", "R.......F...R...", 2, 0.0, 1000, 0.55f, 0.08},
    }};
    return kPlans.at(static_cast<size_t>(song));
}

class SongRenderer {
public:
    SongRenderer(const SongPlan& plan, int sr)
        : p_(plan),
          sr_(sr),
          steps_(plan.bars * 16),
          stepSeconds_(60.0 / plan.bpm / 4),
          noise_(plan.seed),
          out_{std::vector<float>(static_cast<size_t>(std::llround(steps_ * stepSeconds_ * sr))), true},
          pad_(out_),
          arp_(out_),
          hats_(out_) {
        stepSamples_ = static_cast<double>(out_.size()) / steps_;
    }

    std::vector<float> Render() {
        Pad();
        Bass();
        Drums();
        if (p_.arpEvery > 0) Arpeggio();
        // Voices that share a fixed filter are filtered once, as a group.
        Svf padLow(p_.padCutoff, 0.7, sr_), arpLow(2800, 0.7, sr_), hatHigh(std::min(7500.0, 0.4 * sr_), 0.7, sr_);
        FilterLoop(pad_.samples, [&](float v) { return padLow.Low(v); });
        FilterLoop(arp_.samples, [&](float v) { return arpLow.Low(v); });
        FilterLoop(hats_.samples, [&](float v) { return hatHigh.High(v); });
        for (size_t i = 0; i < out_.samples.size(); ++i) out_.samples[i] += pad_.samples[i] + arp_.samples[i] + hats_.samples[i];
        Normalize(out_.samples, 0.7f);
        return std::move(out_.samples);
    }

private:
    long long At(int step) const {
        double pos = step * stepSamples_;
        if (step % 2 == 1) pos += p_.swing * stepSamples_;
        return std::llround(pos);
    }
    const std::vector<int>& ChordAt(int step) const {
        const int index = step / (16 * p_.barsPerChord);
        return p_.chords[static_cast<size_t>(index) % p_.chords.size()];
    }
    // Chord tones in one octave from G3, so every change moves the voices by little.
    static int PadNote(int key, int semitones) { return 55 + ((key + semitones - 55) % 12 + 12) % 12; }

    void Pad() {
        const int chordSteps = 16 * p_.barsPerChord;
        for (int step = 0; step < steps_; step += chordSteps) {
            const double hold = chordSteps * stepSeconds_;
            for (int semitones : ChordAt(step)) {
                const double hz = MidiHz(PadNote(p_.key, semitones));
                Envelope env(0.3, 1.0, 0.8, 0.7, hold, sr_);
                double a = noise_.Uniform(), b = noise_.Uniform();
                const double da = hz * 1.0035 / sr_, db = hz * 0.9965 / sr_;
                const long long from = At(step);
                for (long long i = 0, n = std::llround((hold + 3.0) * sr_); i < n; ++i) {
                    a += da;
                    b += db;
                    a -= a >= 1 ? 1 : 0;
                    b -= b >= 1 ? 1 : 0;
                    pad_.Add(from + i, 0.06f * env.Next() * (Saw(a, da) + Saw(b, db)));
                }
            }
        }
    }

    void Bass() {
        const std::string_view pattern = p_.bass;
        for (int step = 0; step < steps_; ++step) {
            const char c = pattern[static_cast<size_t>(step % 16)];
            if (c == '.') continue;
            int length = 1;
            while (length < 16 && pattern[static_cast<size_t>((step + length) % 16)] == '.') ++length;
            const int root = p_.key + ChordAt(step).front() % 12;
            const double hz = MidiHz(root + (c == 'F' ? 7 : c == 'O' ? 12 : 0));
            const double hold = 0.85 * length * stepSeconds_;
            Envelope env(0.004, 0.2, 0.7, 0.04, hold, sr_);
            Svf low;
            double phase = 0;
            const double dt = hz / sr_;
            const long long from = At(step);
            for (long long i = 0, n = std::llround((hold + 0.25) * sr_); i < n; ++i) {
                if (i % 32 == 0) low.Set(250 + 1100 * std::exp(-static_cast<double>(i) / sr_ / 0.07), 1.0, sr_);
                phase += dt;
                phase -= phase >= 1 ? 1 : 0;
                const float osc = 0.6f * SinCycles(phase) + 0.4f * Saw(phase, dt);
                out_.Add(from + i, 0.32f * env.Next() * low.Low(osc));
            }
        }
    }

    void Kick(long long from, float amp) {
        double phase = 0, sweep = 1, body = 1, click = 1;
        const double sweepFactor = std::exp(-1 / (0.025 * sr_)), bodyFactor = std::exp(-1 / (0.12 * sr_)),
                     clickFactor = std::exp(-1 / (0.0015 * sr_));
        for (long long i = 0, n = std::llround(0.6 * sr_); i < n; ++i) {
            phase += (50 + 110 * sweep) / sr_;
            const double v = body * SinCycles(phase) + 0.3 * click * noise_.White();
            out_.Add(from + i, amp * static_cast<float>(v));
            sweep *= sweepFactor;
            body *= bodyFactor;
            click *= clickFactor;
        }
    }

    void Snare(long long from, float amp) {
        Svf band(1900, 0.6, sr_), high(5000, 0.7, sr_);
        double phase = 0, rattle = 1, tone = 1;
        const double rattleFactor = std::exp(-1 / (0.06 * sr_)), toneFactor = std::exp(-1 / (0.04 * sr_));
        for (long long i = 0, n = std::llround(0.35 * sr_); i < n; ++i) {
            const float w = noise_.White();
            phase += 190.0 / sr_;
            const double v = rattle * (0.5 * band.Band(w) + 0.2 * high.High(w)) + 0.35 * tone * SinCycles(phase);
            out_.Add(from + i, amp * static_cast<float>(v));
            rattle *= rattleFactor;
            tone *= toneFactor;
        }
    }

    void Hat(long long from, float amp, double decay) {
        double level = 1;
        const double factor = std::exp(-1 / (decay * sr_));
        for (long long i = 0, n = std::llround(6 * decay * sr_); i < n; ++i) {
            hats_.Add(from + i, amp * static_cast<float>(level) * noise_.White());
            level *= factor;
        }
    }

    void Drums() {
        // The last bar ends in a short snare run that leads back to the top.
        constexpr std::string_view kFill = "....x.......gxxx";
        const bool hasSnare = p_.snare.find('x') != std::string_view::npos;
        for (int step = 0; step < steps_; ++step) {
            const auto s = static_cast<size_t>(step % 16);
            const bool lastBar = step >= steps_ - 16;
            const long long at = At(step);
            if (p_.kick[s] == 'x') Kick(at, 0.5f * p_.drums);
            const char sn = lastBar && hasSnare ? kFill[s] : p_.snare[s];
            if (sn == 'x') Snare(at, 0.32f * p_.drums);
            if (sn == 'g') Snare(at, 0.1f * p_.drums);
            if (p_.hat[s] == 'x') Hat(at, 0.2f * p_.drums, 0.012);
            if (p_.hat[s] == 'o') Hat(at, 0.16f * p_.drums, 0.08);
        }
    }

    void Pluck(long long from, double hz, float amp) {
        Envelope env(0.002, 0.15, 0.0, 0.05, 0.5, sr_);
        double phase = 0;
        const double dt = hz / sr_;
        const auto saw = static_cast<float>(p_.arpSaw);
        for (long long i = 0, n = std::llround(0.6 * sr_); i < n; ++i) {
            phase += dt;
            phase -= phase >= 1 ? 1 : 0;
            const float osc = (1 - saw) * Triangle(phase) + saw * Saw(phase, dt);
            arp_.Add(from + i, amp * env.Next() * osc);
        }
    }

    void Arpeggio() {
        // Up and down the chord, an octave above the pad, from the second half on; each note
        // comes back as a softer dotted-eighth echo.
        const int echo = 3;
        for (int step = steps_ / 2, k = 0; step < steps_; step += p_.arpEvery, ++k) {
            std::vector<int> tones;
            for (int semitones : ChordAt(step)) tones.push_back(PadNote(p_.key, semitones) + 12);
            std::sort(tones.begin(), tones.end());
            const int m = static_cast<int>(tones.size());
            const int cycle = 2 * m - 2;
            const int i = k % cycle < m ? k % cycle : cycle - k % cycle;
            const double hz = MidiHz(tones[static_cast<size_t>(i)]);
            Pluck(At(step), hz, 0.14f);
            Pluck(At(step + echo), hz, 0.045f);
        }
    }

    const SongPlan& p_;
    const int sr_;
    const int steps_;
    const double stepSeconds_;
    double stepSamples_ = 1;
    Noise noise_;
    Track out_;
    Track pad_, arp_, hats_;  // filtered as groups
};

}  // namespace

std::vector<float> Music(Song song, int sampleRate) { return SongRenderer(Plan(song), sampleRate).Render(); }

}  // namespace soundgen::recipes

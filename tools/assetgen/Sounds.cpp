/*
 * Synthesises the game's music and effects as mono samples and encodes samples as MP3. A request
 * by asset path picks a builder, which makes a track of fixed length, fills it with notes or a
 * swept sine, and returns the finished samples. The note voices add into the shared buffer, so
 * they may overlap freely. Where a reverb is used it comes before the finishing step, because that
 * step sets the final peak and fades the tail. Random choices come from fixed seeds.
 */
#include "tools/assetgen/Sounds.h"

#include <lame/lame.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "shell/catalogue/AssetCatalogue.h"
#include "tools/assetgen/Canvas.h"

namespace assetgen {

namespace {

constexpr double kRate = kSampleRate;
constexpr double kTau = 6.283185307179586;

// Equal temperament around note 69 at 440 Hz: twelve notes up doubles the frequency, so 81 gives
// 880 Hz and 57 gives 220 Hz.
double noteFreq(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// A mono buffer whose length is settled at construction. Voices cut off whatever would run past
// its end, so a builder must allow time for its last notes to ring.
struct Track {
    std::vector<float> s;
    explicit Track(double seconds) : s(static_cast<size_t>(seconds * kRate), 0.0f) {}
    size_t size() const { return s.size(); }
};

// One sine partial with a linear attack and an exponential decay (time constant `tau`),
// optionally held at `sustainFor` seconds and then released. Rendered by rotating a phasor,
// which is far cheaper than calling sin() per sample.
void partial(Track& t, double t0, double freq, double amp, double attack, double tau,
             double vibratoDepth = 0.0) {
    // Dropping partials above 15 kHz lets callers stack harmonics on high notes without checking
    // each one.
    if (freq <= 0.0 || freq > 15000.0 || amp <= 0.0) {
        return;
    }
    const size_t start = static_cast<size_t>(std::max(0.0, t0) * kRate);
    // Seven time constants after the attack the level is down to e^-7, about a thousandth, so
    // stopping there leaves no audible step.
    const size_t length = static_cast<size_t>((attack + tau * 7.0) * kRate);
    const size_t end = std::min(t.size(), start + length);
    const double w = kTau * freq / kRate;
    // The imaginary part is the sine. It starts at zero, so the note begins without a jump.
    double re = 1.0, im = 0.0;
    const double cr = std::cos(w), ci = std::sin(w);
    // Multiplying by this once per sample brings the envelope to 1/e after `tau` seconds, without
    // an exp() call in the loop.
    const double decay = std::exp(-1.0 / (tau * kRate));
    const size_t attackSamples = std::max<size_t>(1, static_cast<size_t>(attack * kRate));
    double env = 1.0;
    for (size_t i = start; i < end; ++i) {
        const size_t k = i - start;
        const double a = k < attackSamples ? static_cast<double>(k) / attackSamples : 1.0;
        double v = im;
        // This varies the loudness, not the pitch: five times a second the sample is scaled
        // between 1 - depth and 1 + depth.
        if (vibratoDepth > 0.0) {
            v *= 1.0 + vibratoDepth * std::sin(kTau * 5.0 * static_cast<double>(k) / kRate);
        }
        t.s[i] += static_cast<float>(v * amp * a * env);
        // The new real part waits in a temporary because the imaginary part still needs the old
        // one.
        const double nre = re * cr - im * ci;
        im = re * ci + im * cr;
        re = nre;
        // The decay waits for the attack to end, so the note reaches its full `amp` before it
        // starts to fade.
        if (k >= attackSamples) {
            env *= decay;
        }
        if ((k & 1023) == 0) {  // keep the phasor on the unit circle
            const double m = 1.0 / std::sqrt(re * re + im * im);
            re *= m;
            im *= m;
        }
    }
}

// A tone that swells, holds and fades (pads, flute-like melody).
void held(Track& t, double t0, double freq, double dur, double amp, double attack, double release,
          std::initializer_list<double> harmonics, double vibrato = 0.0) {
    // `t0` must not be negative: it is converted to an unsigned index without the clamp that
    // partial() applies.
    const size_t start = static_cast<size_t>(t0 * kRate);
    const size_t length = static_cast<size_t>((dur + release) * kRate);
    const size_t end = std::min(t.size(), start + length);
    int h = 1;
    // The place in the list is the harmonic's number and the value its strength, so {1.0, 0.0,
    // 0.18} sounds the first and third harmonics. The count advances before the skip, so a zero
    // entry still takes up its number.
    for (double ha : harmonics) {
        const double f = freq * h;
        ++h;
        if (f > 15000.0 || ha <= 0.0) {
            continue;
        }
        const double w = kTau * f / kRate;
        double re = 1.0, im = 0.0;
        const double cr = std::cos(w), ci = std::sin(w);
        for (size_t i = start; i < end; ++i) {
            const double x = static_cast<double>(i - start) / kRate;
            // A linear rise over `attack`, then full level until `dur`, then a linear fall to zero
            // over `release`. The rendered length is exactly `dur` + `release`, so the note ends
            // at silence.
            double env = std::min(1.0, x / attack);
            if (x > dur) {
                env *= std::max(0.0, 1.0 - (x - dur) / release);
            }
            double v = im;
            if (vibrato > 0.0) {
                v *= 1.0 + vibrato * std::sin(kTau * 4.6 * x);
            }
            t.s[i] += static_cast<float>(v * amp * ha * env);
            const double nre = re * cr - im * ci;
            im = re * ci + im * cr;
            re = nre;
            if (((i - start) & 1023) == 0) {
                const double m = 1.0 / std::sqrt(re * re + im * im);
                re *= m;
                im *= m;
            }
        }
    }
}

// A plucked string or soft piano: harmonics that fade faster the higher they are.
void pluck(Track& t, double t0, int midi, double amp, double tau = 0.9, int harmonics = 6) {
    const double f = noteFreq(midi);
    for (int k = 1; k <= harmonics; ++k) {
        // Each harmonic is tuned slightly sharp of a whole multiple, as on a stiff string. For k =
        // 4 the factor is 1.0048, the strength an eighth of the first's, and the decay time `tau`
        // / 2.8.
        partial(t, t0, f * k * (1.0 + 0.0003 * k * k), amp * std::pow(k, -1.5), 0.004,
                tau / (1.0 + 0.6 * (k - 1)));
    }
}

// A music box or a small bell: a few inharmonic partials.
void chime(Track& t, double t0, double freq, double amp, double tau = 0.8) {
    // The higher a partial, the quieter and shorter it is, so the strike starts bright and settles
    // into the plain fundamental.
    partial(t, t0, freq, amp, 0.002, tau);
    partial(t, t0, freq * 2.0, amp * 0.35, 0.002, tau * 0.5);
    partial(t, t0, freq * 2.76, amp * 0.22, 0.002, tau * 0.35);
    partial(t, t0, freq * 5.4, amp * 0.08, 0.001, tau * 0.15);
}

// Two harmonics that die sooner than the fundamental give the note its edge at the start. The
// attack of 10 ms is softer than the 4 ms of pluck().
void bass(Track& t, double t0, int midi, double amp, double tau = 0.8) {
    const double f = noteFreq(midi);
    partial(t, t0, f, amp, 0.01, tau);
    partial(t, t0, f * 2.0, amp * 0.3, 0.01, tau * 0.5);
    partial(t, t0, f * 3.0, amp * 0.08, 0.01, tau * 0.3);
}

// A small room: four damped combs in parallel, two all-passes in series.
void reverb(std::vector<float>& s, float wet) {
    // Delay lengths in samples, not seconds, so the size of the room depends on the sample rate.
    // The lengths differ so that the echoes of the combs do not fall together.
    const std::array<size_t, 4> combLen{1557, 1617, 1491, 1422};
    const std::array<size_t, 2> apLen{225, 556};
    std::vector<float> out(s.size(), 0.0f);
    // Each comb reads the dry signal and adds a quarter of its output to `out`, so the four
    // together form an average.
    for (size_t c = 0; c < combLen.size(); ++c) {
        std::vector<float> buf(combLen[c], 0.0f);
        size_t idx = 0;
        float low = 0.0f;
        for (size_t i = 0; i < s.size(); ++i) {
            const float y = buf[idx];
            // A low-pass inside the loop makes high tones die away sooner than low ones. It passes
            // steady signals at full level, so the feedback of 0.8 is the most the loop returns,
            // and the echoes must fade.
            low = y * 0.7f + low * 0.3f;
            buf[idx] = s[i] + low * 0.8f;
            out[i] += y * 0.25f;
            idx = (idx + 1) % buf.size();
        }
    }
    // These stages work on `out` in place, the second on the result of the first, and smear the
    // separate echoes into a denser tail.
    for (size_t len : apLen) {
        std::vector<float> buf(len, 0.0f);
        size_t idx = 0;
        for (float& v : out) {
            const float b = buf[idx];
            const float y = -v * 0.5f + b;
            buf[idx] = v + b * 0.5f;
            v = y;
            idx = (idx + 1) % len;
        }
    }
    for (size_t i = 0; i < s.size(); ++i) {
        // With `wet` at 0.3 the mix is 0.85 of the dry sound and 0.3 of the room. The buffer does
        // not grow, so a tail past its end is lost.
        s[i] = s[i] * (1.0f - wet * 0.5f) + out[i] * wet;
    }
}

// Scales the track so that its loudest sample reaches `peak`, then applies the fades. The peak is
// measured before the fades, so a loudest moment inside a fade ends up lower.
void finish(std::vector<float>& s, double fadeIn, double fadeOut, float peak = 0.89f) {
    float m = 0.0f;
    for (float v : s) {
        m = std::max(m, std::fabs(v));
    }
    // A silent track keeps a gain of 1, which avoids a division by zero.
    const float g = m > 0.0f ? peak / m : 1.0f;
    const size_t in = static_cast<size_t>(fadeIn * kRate);
    const size_t out = static_cast<size_t>(fadeOut * kRate);
    for (size_t i = 0; i < s.size(); ++i) {
        float e = g;
        if (i < in) {
            e *= static_cast<float>(i) / static_cast<float>(in);
        }
        // Adding `out` to `i`, rather than subtracting it from the size, keeps the unsigned
        // arithmetic from wrapping when the fade is longer than the track.
        if (out > 0 && i + out > s.size()) {
            const float x = static_cast<float>(s.size() - i) / static_cast<float>(out);
            // Half a cosine: x runs from 1 down towards 0, giving 1 at the start of the fade, 0.5
            // halfway and almost 0 at the last sample.
            e *= 0.5f - 0.5f * std::cos(x * 3.14159265f);
        }
        s[i] *= e;
    }
}

// ---- the music -------------------------------------------------------------------------------

struct Chord {
    int root;                  // bass note
    std::array<int, 4> tones;  // voicing around middle C
};

// What the composer needs: the chords bar by bar, the notes the tune may use, from low to high,
// and the seed that fixes its random choices.
struct Song {
    double bpm;
    std::vector<Chord> bars;
    std::vector<int> scale;  // melody notes (pentatonic)
    uint32_t seed;
};

// The melody note of `scale` nearest to a tone of the chord.
size_t nearestChordTone(const std::vector<int>& scale, size_t from, const Chord& chord) {
    // Distance is counted in steps of the scale, not semitones, and a tone matches in any octave.
    // From index 4 of the menu's scale over F, indices 2 (72) and 6 (81) are both two steps away,
    // and the strict comparison keeps the lower. With no match the position stays at `from`.
    size_t best = from;
    int bestDist = 1000;
    for (size_t i = 0; i < scale.size(); ++i) {
        for (int tone : chord.tones) {
            if ((scale[i] - tone) % 12 == 0) {
                const int d = std::abs(static_cast<int>(i) - static_cast<int>(from));
                if (d < bestDist) {
                    bestDist = d;
                    best = i;
                }
            }
        }
    }
    return best;
}

// Times are in beats, so the builder multiplies them by its own beat length.
struct Note {
    double beat;  // within the bar
    double beats;
    int midi;
};

// Four-bar phrases: A, A' (new ending), B, A.
std::vector<std::vector<Note>> composeMelody(const Song& song) {
    // Pairs of start and length in beats. In each pattern the notes follow one another without
    // overlap and end at beat 4, the end of the bar.
    static const std::vector<std::vector<std::pair<double, double>>> rhythms = {
        {{0, 1.5}, {1.5, 0.5}, {2, 2}},
        {{0, 1}, {1, 1}, {2, 1.5}, {3.5, 0.5}},
        {{0, 3}, {3, 1}},
        {{0.5, 0.5}, {1, 1}, {2, 1}, {3, 1}},
        {{0, 2}, {2, 2}},
    };
    Rng rng(song.seed);
    // Composes `count` bars over the chords from `firstBar` on. Each call starts again from the
    // middle of the scale but continues the shared random sequence, so changing the order of the
    // calls below changes the tune.
    auto phrase = [&](size_t firstBar, size_t count) {
        std::vector<std::vector<Note>> out;
        size_t pos = song.scale.size() / 2;
        for (size_t b = 0; b < count; ++b) {
            const Chord& chord = song.bars[(firstBar + b) % song.bars.size()];
            std::vector<Note> bar;
            const auto& r = rhythms[rng.next() % rhythms.size()];
            for (auto [beat, len] : r) {
                // Notes on the first and third beats are pulled to a tone of the chord. The others
                // wander up to two scale steps either way, clamped to the ends of the scale.
                if (beat == 0.0 || beat == 2.0) {
                    pos = nearestChordTone(song.scale, pos, chord);
                } else {
                    const int step = static_cast<int>(rng.next() % 5) - 2;
                    pos = static_cast<size_t>(std::clamp(static_cast<int>(pos) + step, 0,
                                                         static_cast<int>(song.scale.size()) - 1));
                }
                bar.push_back({beat, len, song.scale[pos]});
            }
            out.push_back(bar);
        }
        return out;
    };
    std::vector<std::vector<Note>> melody;
    const auto a = phrase(0, 4);
    const auto aEnd = phrase(3, 1);
    const auto b = phrase(4, 4);
    for (size_t bar = 0; bar < song.bars.size(); ++bar) {
        // Bars 0-3 give section 0, 4-7 section 1, 8-11 section 2 and 12-15 section 3. A
        // seventeenth bar wraps to section 0 and takes the opening bar of the first phrase.
        const size_t section = (bar / 4) % 4;
        const size_t inPhrase = bar % 4;
        if (section == 0 || section == 3) {
            melody.push_back(a[inPhrase]);
        } else if (section == 1) {
            melody.push_back(inPhrase == 3 ? aEnd[0] : a[inPhrase]);
        } else {
            melody.push_back(b[inPhrase]);
        }
    }
    return melody;
}

std::vector<float> menuMusic() {
    // C major at 88 beats a minute: C Am F G | C Em F G | Am F G C | C Am F G, then a held C;
    // the tune's first phrase comes back over the last four bars. About 47 s.
    const Chord C{36, {60, 64, 67, 72}}, Am{45, {57, 60, 64, 69}}, F{41, {57, 60, 65, 69}},
        G{43, {59, 62, 67, 71}}, Em{40, {59, 64, 67, 71}};
    Song song{88,
              {C, Am, F, G, C, Em, F, G, Am, F, G, C, C, Am, F, G, C},
              {67, 69, 72, 74, 76, 79, 81, 84},
              5};
    // At 88 beats a minute a beat lasts 0.68 s and a bar 2.73 s, so 16 bars and the 3 s closing
    // chord come to about 46.6 s.
    const double beat = 60.0 / song.bpm, bar = beat * 4;
    const size_t bars = song.bars.size();
    const double length = bar * static_cast<double>(bars - 1) + 3.0;  // the last chord rings out
    Track t(length);
    const auto melody = composeMelody(song);
    for (size_t b = 0; b < bars; ++b) {
        const Chord& ch = song.bars[b];
        const double t0 = b * bar;
        bass(t, t0, ch.root, 0.32, 1.0);
        bass(t, t0 + beat * 2, ch.root + 12, 0.2, 0.7);
        // Indices into the chord's four tones, one every half beat: up to the top note and back
        // down.
        static const int arp[8] = {0, 1, 2, 3, 2, 1, 2, 1};
        for (int i = 0; i < 8; ++i) {
            pluck(t, t0 + i * beat * 0.5, ch.tones[arp[i]], i == 0 ? 0.16 : 0.11, 0.7, 5);
        }
        if (b >= 2) {  // the tune enters after two bars of accompaniment
            for (const Note& n : melody[b]) {
                // Longer notes also ring longer: a two-beat note decays with a time constant of
                // 0.95 s, a half-beat one with 0.65 s.
                chime(t, t0 + n.beat * beat, noteFreq(n.midi), 0.26, 0.55 + n.beats * 0.2);
            }
        }
    }
    reverb(t.s, 0.3f);
    finish(t.s, 0.05, 2.5);
    return t.s;
}

std::vector<float> gameplayMusic() {
    // F major at 70 beats a minute, a slow circle that returns to its start.
    const Chord Fmaj7{41, {57, 60, 64, 65}}, Dm7{38, {57, 60, 62, 65}},
        Bbmaj7{46, {57, 58, 62, 65}}, C{36, {55, 60, 64, 67}}, Am7{45, {55, 57, 60, 64}},
        Gm7{43, {58, 62, 65, 67}};
    Song song{
        70,
        {Fmaj7, Dm7, Bbmaj7, C, Fmaj7, Am7, Bbmaj7, C, Dm7, Am7, Bbmaj7, Fmaj7, Gm7, Bbmaj7, C, C},
        {65, 67, 69, 72, 74, 77, 79, 81},
        9};
    const double beat = 60.0 / song.bpm, bar = beat * 4;
    const int bars = 17;  // 16 bars and the first chord again, about 58 s
    const double length = bar * bars + 1.0;
    Track t(length);
    const auto melody = composeMelody(song);
    for (int b = 0; b < bars; ++b) {
        // The remainder brings bar 16 back to the first chord, so the piece closes on the harmony
        // it opened with.
        const Chord& ch = song.bars[static_cast<size_t>(b) % song.bars.size()];
        const double t0 = b * bar;
        bass(t, t0, ch.root, 0.3, 1.4);
        for (int v = 0; v < 4; ++v) {
            // The pad lies an octave below the voicing, each voice tuned a little sharper than the
            // one before, up to 0.45 % for the fourth. Its release of 1.2 s runs into the next
            // chord's attack of 0.9 s, so the harmony has no gap.
            held(t, t0, noteFreq(ch.tones[static_cast<size_t>(v)] - 12) * (1.0 + 0.0015 * v), bar,
                 0.045, 0.9, 1.2, {1.0, 0.25, 0.1});
        }
        static const int arp[4] = {0, 2, 1, 3};
        for (int i = 0; i < 4; ++i) {
            // Odd notes come half a beat late, so the plucks fall on beats 0, 1.5, 2 and 3.5.
            pluck(t, t0 + i * beat + (i % 2) * beat * 0.5, ch.tones[arp[i]] + 12, 0.07, 0.8, 4);
        }
        // The tune rests in the first and last bars. The upper bound also keeps the index inside
        // the melody, which has one entry for each of the song's 16 bars.
        if (b >= 1 && b < 16) {
            for (const Note& n : melody[static_cast<size_t>(b)]) {
                // Notes hold for nine tenths of their written length, and the short release covers
                // the join to the next.
                held(t, t0 + n.beat * beat, noteFreq(n.midi), n.beats * beat * 0.9, 0.14, 0.06,
                     0.25, {1.0, 0.0, 0.18, 0.0, 0.05}, 0.006);
            }
        }
    }
    reverb(t.s, 0.35f);
    finish(t.s, 0.3, 2.0);
    return t.s;
}

// ---- the effects -----------------------------------------------------------------------------

std::vector<float> clickSound() {
    Track t(0.14);
    // A short wooden tock: a falling sine with a breath of noise.
    double phase = 0.0;
    Rng rng(3);
    float low = 0.0f;
    for (size_t i = 0; i < t.size(); ++i) {
        const double x = static_cast<double>(i) / kRate;
        const double f = 700.0 + 900.0 * std::exp(-x * 60.0);
        // The phase is summed sample by sample because the frequency keeps changing, from 1600 Hz
        // down towards 700 Hz. Multiplying the current frequency by the time would bend the pitch
        // wrongly.
        phase += kTau * f / kRate;
        const double env = std::exp(-x * 45.0) * std::min(1.0, x / 0.0015);
        const float noise = rng.uniform() * 2.0f - 1.0f;
        low = low * 0.6f + noise * 0.4f;
        // The noise dies more than three times as fast as the tone, so it colours only the moment
        // of the hit.
        t.s[i] =
            static_cast<float>(std::sin(phase) * env * 0.8 + low * std::exp(-x * 160.0) * 0.35);
    }
    finish(t.s, 0.0, 0.02, 0.8f);
    return t.s;
}

std::vector<float> hintsAvailableSound() {
    Track t(0.9);
    const int notes[4] = {84, 88, 91, 96};  // C6 E6 G6 C7
    for (int i = 0; i < 4; ++i) {
        // The notes start 85 ms apart and ring into one another. The last is the loudest, so the
        // run lands on it.
        chime(t, 0.01 + i * 0.085, noteFreq(notes[i]), i == 3 ? 0.5 : 0.38, 0.32);
    }
    reverb(t.s, 0.25f);
    finish(t.s, 0.0, 0.2);
    return t.s;
}

std::vector<float> hintClickedSound() {
    Track t(0.7);
    // A rising shimmer with sparkles on top.
    double phase = 0.0;
    for (size_t i = 0; i < t.size(); ++i) {
        const double x = static_cast<double>(i) / kRate;
        // The pitch climbs from 700 Hz to 2240 Hz in 0.45 s and then stays there. The exponential
        // form covers equal musical intervals in equal times.
        const double f = 700.0 * std::pow(3.2, std::min(1.0, x / 0.45));
        phase += kTau * f / kRate;
        // The last factor makes the shimmer: the level swings between half and full 24 times a
        // second.
        const double env = std::min(1.0, x / 0.02) * std::exp(-x * 4.0) *
                           (0.75 + 0.25 * std::sin(kTau * 24.0 * x));
        t.s[i] += static_cast<float>(std::sin(phase) * env * 0.3);
    }
    Rng rng(8);
    for (int i = 0; i < 9; ++i) {
        // Nine chimes, 50 ms apart, each on a random semitone from note 88 to 99.
        chime(t, 0.04 + i * 0.05, noteFreq(88 + static_cast<int>(rng.next() % 12)), 0.16, 0.12);
    }
    reverb(t.s, 0.3f);
    finish(t.s, 0.0, 0.15);
    return t.s;
}

std::vector<float> objClickedSound() {
    Track t(0.6);
    // Two notes seven semitones apart, the second higher, slightly louder and longer, so the sound
    // rises.
    chime(t, 0.005, noteFreq(88), 0.5, 0.2);   // E6
    chime(t, 0.085, noteFreq(95), 0.55, 0.3);  // B6
    reverb(t.s, 0.2f);
    finish(t.s, 0.0, 0.12);
    return t.s;
}

}  // namespace

// Paths are compared whole, and one that matches none of the sounds gives an empty vector, which
// the caller must tell apart from a real sound.
std::vector<float> synthesiseSound(const std::string& path) {
    if (path == assets::kMenuMusic) {
        return menuMusic();
    }
    if (path == assets::kGameplayMusic) {
        return gameplayMusic();
    }
    if (path == assets::kTapSound) {
        return clickSound();
    }
    if (path == assets::kHintReadySound) {
        return hintsAvailableSound();
    }
    if (path == assets::kHintUsedSound) {
        return hintClickedSound();
    }
    if (path == assets::kFindSound) {
        return objClickedSound();
    }
    return {};
}

// Encodes mono samples at a constant bit rate. A failure returns an empty vector and sets `error`;
// success leaves `error` untouched. Once the encoder has started, every way out must close it.
std::vector<uint8_t> encodeMp3(const std::vector<float>& samples, int sampleRate, int kbps,
                               std::string& error) {
    lame_t lame = lame_init();
    if (!lame) {
        error = "cannot start the MP3 encoder";
        return {};
    }
    // The settings have to be in place before lame_init_params, which checks and applies them.
    // Equal input and output rates keep the encoder from resampling.
    lame_set_in_samplerate(lame, sampleRate);
    lame_set_out_samplerate(lame, sampleRate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_VBR(lame, vbr_off);
    lame_set_brate(lame, kbps);
    lame_set_quality(lame, 5);
    lame_set_bWriteVbrTag(lame, 1);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        error = "the MP3 encoder refused its settings";
        return {};
    }
    std::vector<short> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // Full scale maps to 32000, a little under the 16-bit limit of 32767, and the clamp keeps
        // louder samples from wrapping round.
        pcm[i] = static_cast<short>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32000.0f));
    }
    // Room for the worst case: five quarters of a byte per sample plus 7200 bytes for the encoding
    // call, and another 7200 for the flush.
    std::vector<uint8_t> out(samples.size() * 5 / 4 + 7200 * 2);
    const int n = lame_encode_buffer(lame, pcm.data(), pcm.data(), static_cast<int>(pcm.size()),
                                     out.data(), static_cast<int>(out.size()));
    if (n < 0) {
        lame_close(lame);
        error = "MP3 encoding failed (" + std::to_string(n) + ")";
        return {};
    }
    // The encoder holds back samples until a frame is full, so the end of the sound comes out only
    // here, written straight after the first `n` bytes.
    const int m = lame_encode_flush(lame, out.data() + n, static_cast<int>(out.size()) - n);
    if (m < 0) {
        lame_close(lame);
        error = "MP3 encoding failed at the end (" + std::to_string(m) + ")";
        return {};
    }
    out.resize(static_cast<size_t>(n + m));
    // The encoder left room for the Info frame at the start; fill it in now that the frame
    // count and length are known.
    std::array<unsigned char, 4096> tag{};
    // This has to come after the flush, when the totals are final, and before the encoder is
    // closed. A size of zero means there is no frame to write.
    const size_t tagSize = lame_get_lametag_frame(lame, tag.data(), tag.size());
    if (tagSize > 0 && tagSize <= out.size()) {
        std::memcpy(out.data(), tag.data(), tagSize);
    }
    lame_close(lame);
    return out;
}

}  // namespace assetgen

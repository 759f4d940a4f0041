/*
 * Turns the bytes of a property list into a checked ParticleDefinition and caches the outcome by
 * full path. load() looks in the cache first, then reads the file through assetFiles() and hands
 * the bytes to parse(). parse() gets a dictionary from PlistReader and pulls the values out
 * through a Reader, which substitutes or clamps bad ones and appends a note to the warnings of the
 * definition being built. A file that fails is cached too, as null, so it is read and logged once
 * until clearCache() runs.
 */
#include "engine/particles/ParticleDefinition.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string_view>

#include "engine/backends/Backend.h"
#include "engine/base/FileSystem.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/particles/EmbeddedData.h"
#include "engine/particles/PlistReader.h"

namespace q2d {

namespace {

constexpr float kBig = 1.0e6f;  // bound of positions, angles, speeds and accelerations

// A value from a file, fit for a log line: bounded length, no control characters.
std::string printable(std::string_view s, size_t maxChars = 60) {
    std::string out;
    for (char c : s.substr(0, maxChars)) {
        // Where plain char is signed, a byte of 0x80 or more would compare as negative, so UTF-8
        // names would turn into question marks without this cast.
        const auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7f) ? '?' : c;
    }
    if (s.size() > maxChars)
        out += "...";
    return out;
}

std::string formatNumber(double v) {
    char buf[64];
#if defined(__cpp_lib_to_chars)
    const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
    if (ec != std::errc())
        return "?";
    // to_chars writes no terminating zero, so the end pointer sets the length.
    return std::string(buf, ptr);
#else
    // The web build's standard library has no floating-point to_chars: the shortest text that
    // reads back as the same value.
    for (int digits = 1; digits <= 17; ++digits) {
        // Seventeen significant digits are enough to bring back any finite double, so the loop
        // finds a match: 0.5 stops at one digit, 0.25 at two.
        std::snprintf(buf, sizeof buf, "%.*g", digits, v);
        if (std::strtod(buf, nullptr) == v)
            break;
    }
    return buf;
#endif
}

// Holds references only: the dictionary and the warning list must outlive it, as both locals do in
// parse().
class Reader {
  public:
    Reader(const PlistDict& dict, std::vector<std::string>& warnings)
        : dict_(dict), warnings_(warnings) {}

    // The number under `key`: `def` when missing, not a number or not finite; then clamped
    // to [lo, hi]. A present value that had to be changed is noted.
    double number(const char* key, double def, double lo, double hi) {
        const auto it = dict_.find(std::string_view(key));
        if (it == dict_.end())
            return std::clamp(def, lo, hi);
        double v = def;
        if (!it->second.isNumber()) {
            warn(std::string(key) + " is not a number; using " + formatNumber(def));
        } else if (!std::isfinite(it->second.number)) {
            // This test has to come before the clamp: NaN compares false with both bounds, so
            // std::clamp would hand it straight back.
            warn(std::string(key) + " is not finite; using " + formatNumber(def));
        } else {
            v = it->second.number;
        }
        // The default is clamped as well. With text under maxParticles, v is 0 and c is 1, so two
        // notes follow: not a number, then 0 clamped to 1. A missing key yields the same 1 without
        // a note.
        const double c = std::clamp(v, lo, hi);
        if (c != v)
            warn(std::string(key) + " " + formatNumber(v) + " clamped to " + formatNumber(c));
        return c;
    }

    float real(const char* key, float def, float lo = -kBig, float hi = kBig) {
        // Clamping happens in double before the narrowing, and the bounds are themselves floats,
        // so the rounded result cannot step outside them.
        return static_cast<float>(number(key, def, lo, hi));
    }

    // A string value; nullopt when missing. A number under a text key is noted and ignored.
    std::optional<std::string> text(const char* key) {
        const auto it = dict_.find(std::string_view(key));
        if (it == dict_.end())
            return std::nullopt;
        if (!it->second.isString()) {
            warn(std::string(key) + " is not text; ignored");
            return std::nullopt;
        }
        return it->second.text;
    }

    bool has(const char* key) const { return dict_.find(std::string_view(key)) != dict_.end(); }

    void warn(std::string w) { warnings_.push_back(std::move(w)); }

  private:
    const PlistDict& dict_;
    std::vector<std::string>& warnings_;
};

BlendFactor blendFactor(Reader& r, const char* key, int def, BlendFactor fallback) {
    // The range fits in an int, which keeps the cast below defined. `def` and `fallback` must name
    // the same factor: the first serves a missing key and the message, the second a rejected
    // value.
    const double v = r.number(key, def, -1.0e9, 1.0e9);
    bool ok = false;
    const BlendFactor f = BlendFunc::fromGL(static_cast<int>(v), ok);
    // The cast dropped any fraction, so 770.5 was looked up as 770; the floor test rejects it.
    if (!ok || v != std::floor(v)) {
        r.warn(std::string(key) + " " + formatNumber(v) + " is not a blend factor; using " +
               std::to_string(def));
        return fallback;
    }
    return f;
}

Color4F color(Reader& r, const std::string& prefix, float lo, float hi) {
    Color4F c;
    c.r = r.real((prefix + "Red").c_str(), 0.0f, lo, hi);
    c.g = r.real((prefix + "Green").c_str(), 0.0f, lo, hi);
    c.b = r.real((prefix + "Blue").c_str(), 0.0f, lo, hi);
    c.a = r.real((prefix + "Alpha").c_str(), 0.0f, lo, hi);
    return c;
}

}  // namespace

std::optional<ParticleDefinition> ParticleDefinition::parse(std::span<const uint8_t> bytes,
                                                            const std::string& plistPath,
                                                            std::string& error) {
    // load() already passes this limit to the read; the test here covers bytes that come from
    // elsewhere. Exactly 8388608 bytes still pass.
    if (bytes.size() > kMaxFileBytes) {
        error = "file is larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return std::nullopt;
    }
    const std::string_view xml(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string why;
    const auto dict = PlistReader::parse(xml, why);
    if (!dict) {
        error = "not a readable property list: " + printable(why, 200);
        return std::nullopt;
    }

    ParticleDefinition d;
    // Notes are stored in the order of the reads below, and load() logs just the first six, so
    // moving a read changes which repairs show up in the log.
    Reader r(*dict, d.warnings);

    // The cast truncates without a note: 2.9 becomes 2. The lower bound of 1 keeps the emission
    // rate above zero.
    d.maxParticles = static_cast<int>(r.number("maxParticles", 0, 1, kMaxParticles));
    d.duration = r.real("duration", 0.0f, -kBig, kBig);
    // Every negative duration means endless, so -0.5 and -300 both become -1. Zero stays zero, and
    // ParticleEmitter::reset() then leaves emission off.
    if (d.duration < 0.0f)
        d.duration = -1.0f;
    const double type = r.number("emitterType", 0, -1.0e9, 1.0e9);
    if (type == 1.0) {
        d.mode = Mode::Radius;
    } else if (type != 0.0) {
        // The mode is already Gravity by default, so the note is enough. The comparison is exact:
        // 1.5 ends up here too.
        r.warn("emitterType " + formatNumber(type) + " is unknown; using gravity mode (0)");
    }
    d.sourcePosition = {r.real("sourcePositionx", 0.0f), r.real("sourcePositiony", 0.0f)};
    d.sourcePositionVariance = {r.real("sourcePositionVariancex", 0.0f),
                                r.real("sourcePositionVariancey", 0.0f)};
    d.angle = r.real("angle", 0.0f);
    d.angleVariance = r.real("angleVariance", 0.0f);
    // emissionRate() divides by this value, so it must stay above zero. The variance may still
    // carry a single life below the minimum, which spawn() corrects again.
    d.particleLifespan = r.real("particleLifespan", 0.0f, kMinLifespan, kMaxLifespan);
    d.particleLifespanVariance =
        r.real("particleLifespanVariance", 0.0f, -kMaxLifespan, kMaxLifespan);
    d.blend.src = blendFactor(r, "blendFuncSource", 770, BlendFactor::SrcAlpha);
    d.blend.dst = blendFactor(r, "blendFuncDestination", 771, BlendFactor::OneMinusSrcAlpha);
    // Only the sign counts: 0 and 5 both give 1.
    d.yCoordFlipped = r.number("yCoordFlipped", 1, -1.0e9, 1.0e9) < 0 ? -1 : 1;

    d.startParticleSize = r.real("startParticleSize", 0.0f, 0.0f, kMaxParticleSize);
    d.startParticleSizeVariance =
        r.real("startParticleSizeVariance", 0.0f, -kMaxParticleSize, kMaxParticleSize);
    // The lower bound is far below zero so that -1, meaning same as the start size, passes without
    // a clamp note. Clamped to 0 it would make hasFinishSize() true, and particles would shrink
    // towards nothing.
    d.finishParticleSize = r.real("finishParticleSize", 0.0f, -kBig, kMaxParticleSize);
    if (d.finishParticleSize < 0.0f)
        d.finishParticleSize = -1.0f;
    d.finishParticleSizeVariance =
        r.real("finishParticleSizeVariance", 0.0f, -kMaxParticleSize, kMaxParticleSize);
    d.rotationStart = r.real("rotationStart", 0.0f);
    d.rotationStartVariance = r.real("rotationStartVariance", 0.0f);
    d.rotationEnd = r.real("rotationEnd", 0.0f);
    d.rotationEndVariance = r.real("rotationEndVariance", 0.0f);
    d.startColor = color(r, "startColor", 0.0f, 1.0f);
    // A variance may be negative, since spawn() multiplies it by a random number from -1 to 1 and
    // clamps the sum to 0..1 afterwards.
    d.startColorVariance = color(r, "startColorVariance", -1.0f, 1.0f);
    d.finishColor = color(r, "finishColor", 0.0f, 1.0f);
    d.finishColorVariance = color(r, "finishColorVariance", -1.0f, 1.0f);

    // The keys of both modes are read whatever the mode, so a bad value in the unused group is
    // noted as well.
    d.speed = r.real("speed", 0.0f);
    d.speedVariance = r.real("speedVariance", 0.0f);
    d.gravity = {r.real("gravityx", 0.0f), r.real("gravityy", 0.0f)};
    d.radialAcceleration = r.real("radialAcceleration", 0.0f);
    d.radialAccelVariance = r.real("radialAccelVariance", 0.0f);
    d.tangentialAcceleration = r.real("tangentialAcceleration", 0.0f);
    d.tangentialAccelVariance = r.real("tangentialAccelVariance", 0.0f);

    d.maxRadius = r.real("maxRadius", 0.0f);
    d.maxRadiusVariance = r.real("maxRadiusVariance", 0.0f);
    d.minRadius = r.real("minRadius", 0.0f);
    d.minRadiusVariance = r.real("minRadiusVariance", 0.0f);
    d.rotatePerSecond = r.real("rotatePerSecond", 0.0f);
    d.rotatePerSecondVariance = r.real("rotatePerSecondVariance", 0.0f);

    if (auto name = r.text("textureFileName"); name && !name->empty()) {
        d.textureFileName = *name;
        // Checked before the name is resolved, so a name with control characters leaves
        // texturePath empty. textureFileName keeps the raw text even when the name is refused.
        const bool control = std::any_of(name->begin(), name->end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
        });
        if (control) {
            r.warn("textureFileName '" + printable(*name) + "' has control characters; ignored");
        } else if (auto resolved = FileSystem::resolveRelative(plistPath, *name)) {
            d.texturePath = *resolved;
        } else {
            r.warn("textureFileName '" + printable(*name) +
                   "' is refused (absolute, or outside the resource folder)");
        }
    }
    if (auto data = r.text("textureImageData"); data && !data->empty()) {
        std::string bad;
        if (auto picture = decodeEmbeddedPicture(*data, bad)) {
            d.textureImage = std::move(*picture);
        } else {
            // Not fatal: textureImage stays empty and texturePath, settled above, is unaffected.
            r.warn("textureImageData cannot be decoded (" + bad + "); using textureFileName");
        }
    }
    return d;
}

namespace {
std::map<std::string, std::shared_ptr<const ParticleDefinition>>& definitionCache() {
    // The director empties it when it resets; told so on first use.
    static auto* cache = [] {
        // The static initializer runs once, so the hook is registered once however often the cache
        // is emptied.
        Director::getInstance().addResetHook(&ParticleDefinition::clearCache);
        // Never deleted, so a late call during program exit still finds a live map.
        return new std::map<std::string, std::shared_ptr<const ParticleDefinition>>();
    }();
    return *cache;
}
}  // namespace

std::shared_ptr<const ParticleDefinition> ParticleDefinition::load(const std::string& plistPath) {
    const std::string full = FileSystem::fullPath(plistPath);
    auto& cache = definitionCache();
    // Tests for an entry, not for a non-null pointer: an earlier failure comes back as null
    // without another read or log line.
    if (auto it = cache.find(full); it != cache.end())
        return it->second;

    std::shared_ptr<const ParticleDefinition> result;
    std::string error;
    if (plistPath.empty()) {
        error = "no file name given";
    } else if (auto bytes = assetFiles().read(full, kMaxFileBytes, error)) {
        // The relative path goes in, not the full one, because texture names resolve to relative
        // asset paths.
        if (auto def = parse(*bytes, plistPath, error)) {
            result = std::make_shared<const ParticleDefinition>(std::move(*def));
        }
    } else if (error != "file not found") {
        // Depends on the exact wording of the read error: "file not found" is logged as it stands,
        // other read errors are wrapped.
        error = "cannot be read (" + error + ")";
    }

    if (!result) {
        logLine("particles", "'" + plistPath + "': " + error + "; the effect shows nothing");
    } else if (!result->warnings.empty()) {
        // Keeps the log line short: nine warnings print six and then "and 3 more".
        constexpr size_t kShown = 6;
        std::string line = "'" + plistPath + "': repaired values: ";
        for (size_t i = 0; i < result->warnings.size() && i < kShown; ++i) {
            if (i)
                line += "; ";
            line += result->warnings[i];
        }
        if (result->warnings.size() > kShown) {
            line += "; and " + std::to_string(result->warnings.size() - kShown) + " more";
        }
        logLine("particles", line);
    }
    cache[full] = result;
    return result;
}

void ParticleDefinition::clearCache() {
    // Drops only the cache's own references; an emitter that holds a definition keeps it alive.
    definitionCache().clear();
}

}  // namespace q2d

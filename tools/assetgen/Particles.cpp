/*
 * Builds the text of a particle effect's property list, picked by comparing the path with the
 * known effect paths. A list of shared keys is extended with the keys of the effect's emitter mode
 * and its colours, then written out as XML together with the texture strings. The touch burst also
 * sends the spark picture through gzip and then base64, so that it travels inside the text. No
 * state is kept between calls, and an unknown path gives an empty string.
 */
#include "tools/assetgen/Particles.h"

#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <utility>

#include "shell/catalogue/AssetCatalogue.h"

namespace assetgen {

namespace {

struct Entry {
    const char* key;
    double value;
};

std::string number(double v) {
    char buf[64];
    // Six significant digits with no trailing zeros: 0.55 gives 0.55, 60 gives 60 and -320 gives
    // -320. The decimal point follows the C locale, and a property list needs a dot.
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// The hint effects name the spark picture beside them, by its file name alone.
std::string sparkFileName() {
    return std::filesystem::path(assets::kSparkPicture).filename().string();
}

// Entries are written in list order, numbers first. Keys and strings go in without escaping, so
// they must hold no & or < characters; base64 text has none.
std::string plist(const std::vector<Entry>& numbers,
                  const std::vector<std::pair<const char*, std::string>>& strings) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    for (const Entry& e : numbers) {
        // True when the cast drops no fraction: 60 survives the round trip, 0.55 comes back as 0.
        // A whole value under any other key is still written as a real, as with a duration of 6.0.
        const bool whole = e.value == static_cast<double>(static_cast<long long>(e.value));
        const bool integerKey = std::string(e.key) == "maxParticles" ||
                                std::string(e.key) == "emitterType" ||
                                std::string(e.key).rfind("blendFunc", 0) == 0;
        out += "\t<key>" + std::string(e.key) + "</key>\n";
        if (integerKey && whole) {
            out += "\t<integer>" + number(e.value) + "</integer>\n";
        } else {
            out += "\t<real>" + number(e.value) + "</real>\n";
        }
    }
    for (const auto& [key, text] : strings) {
        out += "\t<key>" + std::string(key) + "</key>\n\t<string>" + text + "</string>\n";
    }
    out += "</dict>\n</plist>\n";
    return out;
}

// Keys every effect shares; the callers add their mode's own.
std::vector<Entry> common(double maxParticles, double duration, double mode, double life,
                          double lifeVar, double startSize, double startSizeVar,
                          double finishSize) {
    // The arguments are eight plain doubles, so a swapped pair still compiles; check calls against
    // this order. Mode 0 callers add speed and gravity keys, the mode 1 caller adds radius and
    // rotation keys.
    return {{"maxParticles", maxParticles},
            {"duration", duration},
            {"emitterType", mode},
            {"particleLifespan", life},
            {"particleLifespanVariance", lifeVar},
            {"startParticleSize", startSize},
            {"startParticleSizeVariance", startSizeVar},
            {"finishParticleSize", finishSize},
            {"finishParticleSizeVariance", 0},
            {"blendFuncSource", 770},
            {"blendFuncDestination", 1},
            {"sourcePositionx", 0},
            {"sourcePositiony", 0},
            {"yCoordFlipped", 1}};
}

void add(std::vector<Entry>& to, std::initializer_list<Entry> more) {
    to.insert(to.end(), more.begin(), more.end());
}

}  // namespace

std::vector<uint8_t> gzipBytes(const std::vector<uint8_t>& data) {
    z_stream z{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own;
    // 15 is the largest window and 9 the strongest compression.
    if (deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return {};
    }
    // The bound is asked for after the init so that it counts the gzip wrapper; with that much
    // room a single deflate call can finish the stream.
    std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(data.size())) + 32);
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int r = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    // Anything but Z_STREAM_END means an incomplete stream, so an empty vector is returned in
    // place of a cut one. Empty input still gives a short gzip stream, so an empty result means
    // failure.
    return r == Z_STREAM_END ? out : std::vector<uint8_t>{};
}

std::string base64(const std::vector<uint8_t>& data) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size, since size - 2 would wrap round for inputs under two bytes. Bytes
    // 77, 97, 110 join to 0x4D616E, whose 6 bit groups 19, 22, 5, 46 give TWFu.
    for (; i + 2 < data.size(); i += 3) {
        const uint32_t v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out += abc[(v >> 18) & 63];
        out += abc[(v >> 12) & 63];
        out += abc[(v >> 6) & 63];
        out += abc[v & 63];
    }
    // One or two bytes left over are padded with zero bits, and = fills the group to four
    // characters: 77 alone gives TQ==, 77 and 97 give TWE=. With nothing left neither branch runs.
    if (i + 1 == data.size()) {
        const uint32_t v = data[i] << 16;
        out += abc[(v >> 18) & 63];
        out += abc[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == data.size()) {
        const uint32_t v = (data[i] << 16) | (data[i + 1] << 8);
        out += abc[(v >> 18) & 63];
        out += abc[(v >> 12) & 63];
        out += abc[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::string particleDefinition(const std::string& path, const std::vector<uint8_t>& sparkPng) {
    if (path == assets::kFindEffect) {
        // A short golden burst in every direction, falling as it fades.
        auto e = common(60, 0.2, 0, 0.55, 0.2, 24, 8, 6);
        // 90 plus or minus 180 spans the full circle. With births ending after 0.2 s and lives of
        // at most 0.75 s, the burst is over in about a second.
        add(e, {{"angle", 90},
                {"angleVariance", 180},
                {"speed", 170},
                {"speedVariance", 60},
                {"gravityx", 0},
                {"gravityy", -320},
                {"radialAcceleration", 0},
                {"tangentialAcceleration", 0},
                {"sourcePositionVariancex", 4},
                {"sourcePositionVariancey", 4},
                {"rotationStart", 0},
                {"rotationStartVariance", 180},
                {"rotationEnd", 0},
                {"rotationEndVariance", 180},
                {"startColorRed", 1.0},
                {"startColorGreen", 0.86},
                {"startColorBlue", 0.32},
                {"startColorAlpha", 1.0},
                {"startColorVarianceRed", 0.0},
                {"startColorVarianceGreen", 0.1},
                {"startColorVarianceBlue", 0.1},
                {"startColorVarianceAlpha", 0.0},
                {"finishColorRed", 1.0},
                {"finishColorGreen", 0.55},
                {"finishColorBlue", 0.1},
                {"finishColorAlpha", 0.0}});
        return plist(e, {{"textureFileName", sparkFileName()},
                         {"textureImageData", base64(gzipBytes(sparkPng))}});
    }
    if (path == assets::kHintGlowEffect) {
        // Sparkles circling in to the object for six seconds: long enough to lead the eye
        // there, short enough not to mark the spot once the object is found (the game never
        // removes an effect, so an endless one would).
        // They close in to a ring just around it, so the object itself stays in view.
        auto e = common(60, 6.0, 1, 1.2, 0.3, 22, 6, 8);
        // Mode 1 is described by radii: particles start 60 to 80 out and end at 30, turning about
        // 216 degrees in an average life of 1.2 s.
        add(e, {{"angle", 0},
                {"angleVariance", 360},
                {"maxRadius", 70},
                {"maxRadiusVariance", 10},
                {"minRadius", 30},
                {"minRadiusVariance", 0},
                {"rotatePerSecond", 180},
                {"rotatePerSecondVariance", 40},
                {"startColorRed", 1.0},
                {"startColorGreen", 0.95},
                {"startColorBlue", 0.62},
                {"startColorAlpha", 1.0},
                {"startColorVarianceRed", 0.0},
                {"startColorVarianceGreen", 0.05},
                {"startColorVarianceBlue", 0.2},
                {"startColorVarianceAlpha", 0.0},
                {"finishColorRed", 1.0},
                {"finishColorGreen", 0.7},
                {"finishColorBlue", 0.2},
                {"finishColorAlpha", 0.0}});
        return plist(e, {{"textureFileName", sparkFileName()}});
    }
    if (path == assets::kHintSparkEffect) {
        // With the circling sparkles, a faint glow about the object that twinkles as its soft
        // sparks come and go, drifting slowly upwards; few and half transparent, so the object
        // shows through. As long as the circling.
        auto e = common(22, 6.0, 0, 0.9, 0.4, 30, 10, 10);
        // Angles from 50 to 130 keep the drift upwards, at speeds of 6 to 22; the source variances
        // scatter the births about the object.
        add(e, {{"angle", 90},
                {"angleVariance", 40},
                {"speed", 14},
                {"speedVariance", 8},
                {"gravityx", 0},
                {"gravityy", 10},
                {"radialAcceleration", 0},
                {"tangentialAcceleration", 0},
                {"sourcePositionVariancex", 34},
                {"sourcePositionVariancey", 28},
                {"startColorRed", 0.72},
                {"startColorGreen", 0.92},
                {"startColorBlue", 1.0},
                {"startColorAlpha", 0.6},
                {"startColorVarianceRed", 0.1},
                {"startColorVarianceGreen", 0.05},
                {"startColorVarianceBlue", 0.0},
                {"startColorVarianceAlpha", 0.0},
                {"finishColorRed", 0.35},
                {"finishColorGreen", 0.6},
                {"finishColorBlue", 1.0},
                {"finishColorAlpha", 0.0}});
        return plist(e, {{"textureFileName", sparkFileName()}});
    }
    return {};
}

}  // namespace assetgen

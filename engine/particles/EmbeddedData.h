#pragma once
// Decoding of data that particle definitions carry inline: base64 text, and gzip or zlib
// streams inflated under a hard size cap, so that a small hostile file cannot expand into
// gigabytes (a "compression bomb").

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace q2d {

// Standard base64 (A-Z a-z 0-9 + /). Whitespace is skipped, '=' padding is optional but nothing
// may follow it. Fails on any other character, on a dangling single character, or when the
// output would exceed maxBytes; `error` then says why.
std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text, size_t maxBytes,
                                                 std::string& error);

// Inflates a gzip (RFC 1952) or zlib (RFC 1950) stream, told apart by its header. Fails on a
// corrupt or truncated stream and as soon as the output would exceed maxBytes.
std::optional<std::vector<uint8_t>> inflateBounded(std::span<const uint8_t> compressed,
                                                   size_t maxBytes, std::string& error);

// True when the bytes start like a gzip member or a zlib stream.
bool looksCompressed(std::span<const uint8_t> bytes);

// The picture bytes of an embedded image field: base64 text of a gzip- or zlib-compressed
// picture, or of a plain PNG. Any other decoded content is refused. Both the decoded and the
// inflated sizes are bounded by maxBytes.
inline constexpr size_t kMaxEmbeddedPictureBytes = 4u << 20;
std::optional<std::vector<uint8_t>> decodeEmbeddedPicture(
    std::string_view base64Text, std::string& error, size_t maxBytes = kMaxEmbeddedPictureBytes);

}  // namespace q2d

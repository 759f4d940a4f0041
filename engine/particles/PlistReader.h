#pragma once
// A small, strict reader for the XML property lists that particle editors export: a <plist>
// whose root is one <dict> of <key> / value pairs. Values are numbers (<real>, <integer>,
// <true/>, <false/>) or text (<string>); nested <dict>, <array>, <data> and <date> values are
// checked for well-formedness and skipped. Comments, the <?xml?> header, <!DOCTYPE> and the
// five named entities plus numeric character references are understood.
//
// Everything is bounded (input size, nesting depth, number of keys) and the reader never
// recurses deeper than its depth limit, so any sequence of bytes yields either a dictionary or
// one error message in finite time.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace q2d {

struct PlistValue {
    enum class Kind { Number, String };
    Kind kind = Kind::Number;
    double number = 0.0;  // <real>, <integer>; <true/> = 1, <false/> = 0
    std::string text;     // <string>, entities decoded

    bool isNumber() const { return kind == Kind::Number; }
    bool isString() const { return kind == Kind::String; }
};

// The top-level keys of the root dictionary. A key that appears twice keeps its last value.
using PlistDict = std::map<std::string, PlistValue, std::less<>>;

class PlistReader {
  public:
    struct Limits {
        size_t maxInputBytes = 8u << 20;
        int maxDepth = 32;              // nested dict/array levels, the root dict included
        size_t maxKeys = 4096;          // keys of the root dict
        size_t maxElements = 1u << 20;  // elements of any kind, nested ones included
    };

    // Parses `xml`. On failure returns nullopt and sets `error` to one short sentence that
    // says what is wrong and where (line number).
    static std::optional<PlistDict> parse(std::string_view xml, std::string& error);
    static std::optional<PlistDict> parse(std::string_view xml, const Limits& limits,
                                          std::string& error);
};

}  // namespace q2d

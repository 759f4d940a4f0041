/*
 * Turns the text of an XML property list into a PlistDict in a single forward pass, without
 * building a tree. A parse() call makes one Parser, whose document() walks the prolog, the root
 * <plist> and its <dict>; parseDict() and parseValue() then call each other for whatever is
 * inside. These methods share one cursor, pos_, and each leaves it just past what it consumed, so
 * the order of calls is the grammar. Only numbers, strings and booleans directly in the root
 * dictionary are stored; nested containers are checked for form and dropped. The first failure
 * stops the walk, and the caller gets no dictionary but a message with a line number.
 */
#include "engine/particles/PlistReader.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace q2d {

namespace {

// Just the four whitespace characters of XML, whatever the C locale says.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// ASCII only, and the same set serves for every position of a name, so a name may begin with a
// digit or a '-'. Any other byte ends the name, and the caller then decides whether what follows
// is legal.
bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == ':';
}

// Expects a code point that isXmlChar() has accepted; surrogates and values above 0x10FFFF are not
// looked for here. The lead byte carries the top bits and each byte after it six more: 0x20AC
// takes the three-byte branch and becomes E2 82 AC.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Applied to numeric character references. It shuts out NUL, most control characters, the
// surrogates D800 to DFFF, and FFFE and FFFF.
bool isXmlChar(uint32_t cp) {
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
           (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

// A decimal number read as from_chars reads it (no leading space or '+', no hexadecimal). The
// standard library of the web build has no floating-point from_chars; strtod stands in there.
std::from_chars_result readDouble(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value);
#else
    // strtod needs a terminating NUL, which a piece of a string_view does not have, hence the
    // copy.
    const std::string text(first, last);
    // strtod would skip leading space and accept a '+', so both are refused beforehand to match
    // from_chars.
    if (text.empty() || isSpace(text.front()) || text.front() == '+')
        return {first, std::errc::invalid_argument};
    // strtod would read hexadecimal. For "-0x10" sign is 1, the value becomes -0.0 and the result
    // points at the 'x', two characters in; parseNumber() then sees unread text and rejects the
    // number.
    const size_t sign = text.front() == '-' ? 1 : 0;
    if (text.size() > sign + 1 && text[sign] == '0' &&
        (text[sign + 1] == 'x' || text[sign + 1] == 'X')) {
        value = sign ? -0.0 : 0.0;  // from_chars reads the "0" and stops at the 'x'
        return {first + sign + 1, std::errc()};
    }
    // strtod sets errno on a range error but does not clear it on success, so a stale ERANGE would
    // be taken for this number's.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    const auto used = static_cast<size_t>(end - text.c_str());
    if (used == 0)
        return {first, std::errc::invalid_argument};
    // Leaves `value` untouched, as from_chars does; parseNumber() works out the replacement.
    if (errno == ERANGE)
        return {first + used, std::errc::result_out_of_range};
    value = v;
    return {first + used, std::errc()};
#endif
}

// from_chars reports a value outside the range of double without giving it; tell overflow
// (-> infinity) from underflow (-> zero) by the decimal exponent of the first significant digit.
double outOfRangeValue(std::string_view text) {
    bool negative = !text.empty() && text.front() == '-';
    long long intDigits = 0;  // significant digits before the point
    long long leadingZerosAfterPoint = 0;
    bool seenPoint = false, seenSignificant = false;
    size_t i = (negative || (!text.empty() && text.front() == '+')) ? 1 : 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.') {
            seenPoint = true;
        } else if (c >= '0' && c <= '9') {
            // Leading zeros before the point do not count: "0012" has two integer digits, not
            // four.
            if (c != '0')
                seenSignificant = true;
            if (!seenPoint && seenSignificant)
                ++intDigits;
            if (seenPoint && !seenSignificant)
                ++leadingZerosAfterPoint;
        } else {
            break;
        }
    }
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            expNegative = text[i++] == '-';
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            // Stops taking digits once the exponent has reached a million, so a very long exponent
            // cannot overflow; the sign of the sum is what matters, not its exact size.
            if (exponent < 1000000)
                exponent = exponent * 10 + (text[i] - '0');
        }
        if (expNegative)
            exponent = -exponent;
    }
    const long long magnitude = exponent + (intDigits > 0 ? intDigits : -leadingZerosAfterPoint);
    if (magnitude > 0) {
        return negative ? -std::numeric_limits<double>::infinity()
                        : std::numeric_limits<double>::infinity();
    }
    return negative ? -0.0 : 0.0;
}

// A recursive-descent parser for one run over one input: the cursor, the element count and the
// error are not reset, so a second document needs a new Parser. Methods that return bool give
// false only after fail() has recorded why, and callers pass that false straight up.
class Parser {
  public:
    Parser(std::string_view s, const PlistReader::Limits& limits) : s_(s), limits_(limits) {}

    // `error` is written only on failure. The dictionary is local, so entries stored before a
    // failure are discarded with it and the caller sees all or nothing.
    std::optional<PlistDict> run(std::string& error) {
        PlistDict dict;
        if (!document(dict)) {
            error = error_ + " (line " + std::to_string(lineAt(errorPos_)) + ")";
            return std::nullopt;
        }
        return dict;
    }

  private:
    // `name` is a view into the input, so it stays valid while later tags are read. `start` is the
    // offset of the '<', kept so that an error found further on can still be reported at the line
    // where the tag began.
    struct Tag {
        std::string_view name;
        bool closing = false;
        bool selfClosing = false;
        size_t start = 0;
    };

    // Only the first message is kept, since the innermost method knows best what went wrong. It
    // returns false so that a caller can record the error and leave in one statement.
    bool fail(std::string message, size_t at) {
        if (error_.empty()) {
            error_ = std::move(message);
            errorPos_ = at;
        }
        return false;
    }
    bool fail(std::string message) { return fail(std::move(message), pos_); }

    size_t lineAt(size_t at) const {
        size_t line = 1;
        for (size_t i = 0; i < at && i < s_.size(); ++i) {
            if (s_[i] == '\n')
                ++line;
        }
        return line;
    }

    // Relies on pos_ not exceeding the input's length, as substr() throws beyond it; exactly at
    // the end it compares with an empty view.
    bool startsWith(std::string_view p) const { return s_.substr(pos_).starts_with(p); }
    bool atEnd() const { return pos_ >= s_.size(); }

    // Moves past `terminator`, which must follow somewhere.
    bool skipPast(std::string_view terminator, const char* what) {
        // Kept so that the error names the line where the construct opens, not the end of the
        // file.
        const size_t start = pos_;
        const size_t end = s_.find(terminator, pos_);
        if (end == std::string_view::npos)
            return fail(std::string("unterminated ") + what, start);
        pos_ = end + terminator.size();
        return true;
    }

    bool skipComment() { return skipPast("-->", "comment"); }

    // <!DOCTYPE ...> with an optional internal subset in [...]. Declarations in the subset are
    // skipped, never expanded: the reader knows only the predefined entities.
    bool skipDoctype() {
        const size_t start = pos_;
        char quote = 0;
        bool inSubset = false;
        for (; pos_ < s_.size(); ++pos_) {
            const char c = s_[pos_];
            // Inside quotes, brackets and '>' mean nothing. In <!DOCTYPE plist [<!ENTITY a "]>">]>
            // the quoted "]>" is passed over, the next '>' is ignored because the subset is still
            // open, and only the last '>', after the ']', ends the declaration.
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                inSubset = true;
            } else if (c == ']') {
                inSubset = false;
            } else if (c == '>' && !inSubset) {
                ++pos_;
                return true;
            }
        }
        return fail("unterminated <!DOCTYPE>", start);
    }

    // Whitespace, comments and processing instructions between elements.
    bool skipMisc() {
        // Loops because these may follow one another in any order. Reaching the end of the input
        // is a success here; whether more was needed is for the caller to say.
        for (;;) {
            while (!atEnd() && isSpace(s_[pos_]))
                ++pos_;
            if (startsWith("<!--")) {
                if (!skipComment())
                    return false;
            } else if (startsWith("<?")) {
                if (!skipPast("?>", "processing instruction"))
                    return false;
            } else {
                return true;
            }
        }
    }

    // Reads one whole tag, opening, closing or self-closing, with pos_ at its '<', and leaves pos_
    // just past its '>'. Callers skip whitespace and comments first, since anything else at pos_
    // is an error here.
    bool readTag(Tag& tag) {
        tag = Tag{};
        tag.start = pos_;
        if (atEnd())
            return fail("unexpected end of file");
        if (s_[pos_] != '<')
            return fail("unexpected text outside of an element");
        // Every tag counts, closing ones included, so <real>1</real> adds two. Exactly maxElements
        // are accepted and the next one fails.
        if (++elements_ > limits_.maxElements) {
            return fail("more than " + std::to_string(limits_.maxElements) + " elements");
        }
        ++pos_;
        if (!atEnd() && s_[pos_] == '/') {
            tag.closing = true;
            ++pos_;
        }
        const size_t nameStart = pos_;
        while (!atEnd() && isNameChar(s_[pos_]))
            ++pos_;
        // Also catches markup that is not an element, such as "<!" or "<?" in a place where the
        // caller has not skipped it.
        if (pos_ == nameStart)
            return fail("malformed tag", tag.start);
        tag.name = s_.substr(nameStart, pos_ - nameStart);
        for (;;) {
            while (!atEnd() && isSpace(s_[pos_]))
                ++pos_;
            if (atEnd())
                return fail("unterminated tag <" + std::string(tag.name) + ">", tag.start);
            const char c = s_[pos_];
            if (c == '>') {
                ++pos_;
                return true;
            }
            // Not accepted in a closing tag, so </a/> falls through to the malformed case below.
            if (c == '/' && !tag.closing && pos_ + 1 < s_.size() && s_[pos_ + 1] == '>') {
                tag.selfClosing = true;
                pos_ += 2;
                return true;
            }
            // A closing tag may have whitespace after its name but no attributes.
            if (tag.closing || !isNameChar(c)) {
                return fail("malformed tag <" + std::string(tag.name) + ">", tag.start);
            }
            // An attribute: name = "value" or 'value'. Its content is not used.
            while (!atEnd() && isNameChar(s_[pos_]))
                ++pos_;
            while (!atEnd() && isSpace(s_[pos_]))
                ++pos_;
            if (atEnd() || s_[pos_] != '=') {
                return fail("malformed attribute in <" + std::string(tag.name) + ">", tag.start);
            }
            ++pos_;
            while (!atEnd() && isSpace(s_[pos_]))
                ++pos_;
            if (atEnd() || (s_[pos_] != '"' && s_[pos_] != '\'')) {
                return fail("malformed attribute in <" + std::string(tag.name) + ">", tag.start);
            }
            const char quote = s_[pos_++];
            // Stops at '<' as well, which XML forbids in an attribute value. A missing closing
            // quote is thus usually noticed at the next tag instead of swallowing the rest of the
            // file.
            while (!atEnd() && s_[pos_] != quote && s_[pos_] != '<')
                ++pos_;
            if (atEnd() || s_[pos_] != quote) {
                return fail("malformed attribute in <" + std::string(tag.name) + ">", tag.start);
            }
            ++pos_;
        }
    }

    // Decodes one reference and moves past its ';'. The decoded character goes straight to `out`
    // and is not scanned again, so "&amp;lt;" yields the text "&lt;" and not "<".
    bool readEntity(std::string& out) {
        const size_t start = pos_;  // at '&'
        const size_t semi = s_.find(';', pos_);
        // The ';' must come within 32 characters of the '&', so a bare '&' in text is reported as
        // such instead of being paired with some distant semicolon.
        if (semi == std::string_view::npos || semi - pos_ > 32) {
            return fail("malformed entity reference", start);
        }
        const std::string_view name = s_.substr(pos_ + 1, semi - pos_ - 1);
        pos_ = semi + 1;
        if (name == "amp") {
            out += '&';
        } else if (name == "lt") {
            out += '<';
        } else if (name == "gt") {
            out += '>';
        } else if (name == "quot") {
            out += '"';
        } else if (name == "apos") {
            out += '\'';
        } else if (name.size() >= 2 && name[0] == '#') {
            // For "&#x41;" the name is "#x41", the digits are "41" and the base is 16, which gives
            // 'A'; "&#65;" gives the same through base 10.
            const bool hex = name[1] == 'x';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            uint32_t cp = 0;
            const auto [ptr, ec] =
                std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
            // from_chars may stop early or overflow without giving a usable code, so the digits
            // must be there, be used up entirely and fit in 32 bits before the character itself is
            // judged.
            if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size() ||
                !isXmlChar(cp)) {
                return fail("invalid character reference &" + std::string(name) + ";", start);
            }
            appendUtf8(out, cp);
        } else {
            return fail("unknown entity &" + std::string(name) + ";", start);
        }
        return true;
    }

    // Character data up to the next tag: entities decoded, CDATA sections taken verbatim,
    // comments dropped.
    bool readText(std::string& out) {
        out.clear();
        while (!atEnd()) {
            const char c = s_[pos_];
            if (c == '<') {
                if (startsWith("<![CDATA[")) {
                    // Steps over the nine characters of "<![CDATA[". What lies before "]]>" is
                    // copied as it stands, so "&amp;" in there keeps its five characters.
                    const size_t start = pos_ + 9;
                    const size_t end = s_.find("]]>", start);
                    if (end == std::string_view::npos)
                        return fail("unterminated CDATA section");
                    out.append(s_.substr(start, end - start));
                    pos_ = end + 3;
                } else if (startsWith("<!--")) {
                    if (!skipComment())
                        return false;
                } else {
                    // The '<' is left unread for the caller's readTag().
                    return true;
                }
            } else if (c == '&') {
                if (!readEntity(out))
                    return false;
            } else {
                out += c;
                ++pos_;
            }
        }
        // Text has to be ended by a tag, so running out of input here is an error even when
        // characters were collected.
        return fail("unexpected end of file");
    }

    // Consumes the next tag whatever it is. An opening or self-closing tag is refused even if its
    // name matches, and that is how a child element inside a simple value is caught.
    bool expectClosing(std::string_view name) {
        Tag tag;
        if (!readTag(tag))
            return false;
        if (!tag.closing || tag.name != name) {
            return fail("expected </" + std::string(name) + ">, found <" +
                            std::string(tag.closing ? "/" : "") + std::string(tag.name) + ">",
                        tag.start);
        }
        return true;
    }

    // The text content of a simple element whose opening tag was just read.
    bool elementText(const Tag& open, std::string& text) {
        // Callers reuse their strings, so the old content must go before the early return:
        // <string/> has to yield an empty text.
        text.clear();
        if (open.selfClosing)
            return true;
        if (!readText(text))
            return false;
        return expectClosing(open.name);
    }

    // Accepts surrounding whitespace and one leading '+', neither of which readDouble() takes. The
    // number must fill the rest of the text: "12abc" is read up to the 'a' and then refused.
    bool parseNumber(const Tag& open, const std::string& raw, double& value) {
        std::string_view t = raw;
        while (!t.empty() && isSpace(t.front()))
            t.remove_prefix(1);
        while (!t.empty() && isSpace(t.back()))
            t.remove_suffix(1);
        std::string_view digits = t;
        // "+5" becomes "5". "+-5" keeps its '+' so that it is refused, not read as -5; "++5" loses
        // one sign and fails on the other.
        if (digits.size() >= 2 && digits[0] == '+' && digits[1] != '-')
            digits.remove_prefix(1);
        const auto [ptr, ec] = readDouble(digits.data(), digits.data() + digits.size(), value);
        const bool whole = ptr == digits.data() + digits.size();
        // Must come before the error check below, which would reject any error code. A well-formed
        // number too large or too small for a double is thus accepted as infinity or zero.
        if (!digits.empty() && whole && ec == std::errc::result_out_of_range) {
            value = outOfRangeValue(digits);
            return true;
        }
        if (digits.empty() || ec != std::errc() || !whole) {
            // Cut to 40 characters so that a long text does not flood the message.
            std::string shown(t.substr(0, 40));
            return fail("<" + std::string(open.name) + "> holds '" + shown + "', not a number",
                        open.start);
        }
        return true;
    }

    // Guards the recursion through parseValue(), parseDict() and parseArray(), and with it the
    // call stack. `depth` is that of the enclosing container, the root dictionary being 1: with
    // maxDepth 3, a container at depth 2 may hold another, but one at depth 3 may not.
    bool enterNested(size_t depth, const Tag& tag) {
        if (static_cast<long long>(depth) + 1 > limits_.maxDepth) {
            return fail("<" + std::string(tag.name) + "> nested more than " +
                            std::to_string(limits_.maxDepth) + " levels deep",
                        tag.start);
        }
        return true;
    }

    // A value element whose opening tag is `open`. Simple values are stored in `out` (when
    // given); containers and unsupported kinds are checked and skipped, leaving `stored` false.
    bool parseValue(const Tag& open, size_t depth, PlistValue* out, bool& stored) {
        stored = false;
        if (open.closing) {
            return fail("expected a value, found </" + std::string(open.name) + ">", open.start);
        }
        const std::string_view n = open.name;
        if (n == "real" || n == "integer") {
            // There is no number to fall back on, unlike <string/>, which is a valid empty string.
            if (open.selfClosing)
                return fail("empty <" + std::string(n) + ">", open.start);
            if (!elementText(open, text_))
                return false;
            // Read and checked even when `out` is null, so a bad number inside a nested container
            // still fails the file.
            double v = 0;
            if (!parseNumber(open, text_, v))
                return false;
            if (out) {
                out->kind = PlistValue::Kind::Number;
                out->number = v;
                out->text.clear();
                stored = true;
            }
            return true;
        }
        if (n == "string") {
            // A string of its own instead of text_, because its content is moved into the result.
            std::string text;
            if (!elementText(open, text))
                return false;
            if (out) {
                out->kind = PlistValue::Kind::String;
                out->number = 0;
                out->text = std::move(text);
                stored = true;
            }
            return true;
        }
        if (n == "true" || n == "false") {
            // <true></true> means the same as <true/>; only whitespace, comments and processing
            // instructions may stand between the tags.
            if (!open.selfClosing) {
                if (!skipMisc() || !expectClosing(n))
                    return false;
            }
            if (out) {
                out->kind = PlistValue::Kind::Number;
                out->number = n == "true" ? 1.0 : 0.0;
                out->text.clear();
                stored = true;
            }
            return true;
        }
        // The text is read to reach the closing tag and then ignored: base64 or date syntax is not
        // checked, and the key does not appear in the result.
        if (n == "data" || n == "date")
            return elementText(open, text_);
        if (n == "dict") {
            if (!enterNested(depth, open))
                return false;
            // The null `out` is what keeps nested keys from mixing with those of the root. A
            // self-closing container has no body, so nothing must be read for it.
            return open.selfClosing || parseDict(depth + 1, nullptr);
        }
        if (n == "array") {
            if (!enterNested(depth, open))
                return false;
            return open.selfClosing || parseArray(depth + 1);
        }
        return fail("unknown element <" + std::string(n) + ">", open.start);
    }

    bool parseArray(size_t depth) {
        for (;;) {
            if (!skipMisc())
                return false;
            Tag tag;
            if (!readTag(tag))
                return false;
            // Any other closing tag goes on to parseValue(), which reports it as a missing value.
            if (tag.closing && tag.name == "array")
                return true;
            bool stored = false;
            if (!parseValue(tag, depth, nullptr, stored))
                return false;
        }
    }

    // The body of a <dict> (its opening tag already read). Keys and simple values go into
    // `out` when given; nested dictionaries pass nullptr and are only checked.
    bool parseDict(size_t depth, PlistDict* out) {
        size_t keys = 0;
        std::string key;
        for (;;) {
            if (!skipMisc())
                return false;
            Tag tag;
            if (!readTag(tag))
                return false;
            if (tag.closing) {
                if (tag.name == "dict")
                    return true;
                return fail("expected </dict>, found </" + std::string(tag.name) + ">", tag.start);
            }
            if (tag.name != "key") {
                return fail("expected <key> in <dict>, found <" + std::string(tag.name) + ">",
                            tag.start);
            }
            // Counts the keys as written, in the dictionary being stored: repeated keys and keys
            // whose value is not stored count too. Nested dictionaries are limited by the element
            // count alone.
            if (out && ++keys > limits_.maxKeys) {
                return fail("more than " + std::to_string(limits_.maxKeys) + " keys", tag.start);
            }
            if (!elementText(tag, key))
                return false;
            if (!skipMisc())
                return false;
            Tag valueTag;
            if (!readTag(valueTag))
                return false;
            // parseValue() would refuse this as well, but only here is the key known for the
            // message.
            if (valueTag.closing) {
                return fail("<key>" + key.substr(0, 40) + "</key> has no value", valueTag.start);
            }
            // Made afresh for each key, since the previous one has been moved from.
            PlistValue value;
            bool stored = false;
            if (!parseValue(valueTag, depth, out ? &value : nullptr, stored))
                return false;
            // A repeated key takes its last stored value: "a" given as 1 and then as 2 ends as 2.
            // If the second value is a container instead, nothing is stored and the 1 remains.
            if (out && stored)
                (*out)[key] = std::move(value);
        }
    }

    // Accepts exactly one <plist> holding exactly one <dict>, with only whitespace, comments and
    // processing instructions around them. The size is checked before anything is scanned.
    bool document(PlistDict& dict) {
        if (s_.size() > limits_.maxInputBytes) {
            return fail("file is larger than " + std::to_string(limits_.maxInputBytes) + " bytes",
                        0);
        }
        // The UTF-8 byte order mark is not whitespace to skipMisc(), so left in place it would be
        // reported as text outside of an element.
        if (s_.starts_with("\xEF\xBB\xBF"))
            pos_ = 3;
        // Prolog: <?xml?>, comments, <!DOCTYPE>.
        for (;;) {
            if (!skipMisc())
                return false;
            if (startsWith("<!DOCTYPE")) {
                if (!skipDoctype())
                    return false;
            } else {
                break;
            }
        }
        if (atEnd())
            return fail("file is empty or holds no elements");
        Tag tag;
        if (!readTag(tag))
            return false;
        if (tag.closing || tag.name != "plist") {
            return fail("not a property list (root element is <" + std::string(tag.name) + ">)",
                        tag.start);
        }
        if (tag.selfClosing)
            return fail("property list is empty", tag.start);
        if (!skipMisc())
            return false;
        Tag root;
        if (!readTag(root))
            return false;
        if (root.closing || root.name != "dict") {
            return fail("the property list's root is not a <dict>", root.start);
        }
        // The one call that passes a dictionary to fill. The root counts as depth 1, the base for
        // the nesting limit; <dict/> is a valid, empty result.
        if (!root.selfClosing && !parseDict(1, &dict))
            return false;
        if (!skipMisc())
            return false;
        // A second value after the root dictionary fails here, as its opening tag is not </plist>.
        if (!expectClosing("plist"))
            return false;
        if (!skipMisc())
            return false;
        if (!atEnd())
            return fail("unexpected content after </plist>");
        return true;
    }

    // Not owned: the input must outlive the parser, and every Tag name points into it.
    std::string_view s_;
    // A reference, so the limits too must live until run() returns.
    const PlistReader::Limits& limits_;
    // The next unread byte, at most s_.size().
    size_t pos_ = 0;
    size_t elements_ = 0;
    std::string text_;  // scratch for number text
    // Empty means that nothing has failed yet; fail() relies on this.
    std::string error_;
    size_t errorPos_ = 0;
};

}  // namespace

std::optional<PlistDict> PlistReader::parse(std::string_view xml, std::string& error) {
    // The temporary Limits lives until the whole call has returned, which is as long as the Parser
    // refers to it.
    return parse(xml, Limits{}, error);
}

std::optional<PlistDict> PlistReader::parse(std::string_view xml, const Limits& limits,
                                            std::string& error) {
    Parser parser(xml, limits);
    return parser.run(error);
}

}  // namespace q2d

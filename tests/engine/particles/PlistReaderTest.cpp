/*
 * Checks what PlistReader::parse accepts, what it refuses and how it reports a refusal.
 * Property-list text goes in, and out comes either a flat dictionary of the root's scalar values
 * or an empty optional with a message in the error string. Small helpers build documents around a
 * fragment, and tables of cases run through them with SCOPED_TRACE naming the failing input. Later
 * tests press on robustness: truncated and corrupted files, configurable limits, deep nesting and
 * entity declarations.
 */
#include "engine/particles/PlistReader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "tests/engine/particles/ParticleTestData.h"

using q2d::PlistDict;
using q2d::PlistReader;

namespace {

// As a particle editor writes it, with a little of everything the reader must take in stride.
const char* kExported = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<!-- exported by hand -->
<dict>
	<key>angle</key>
	<real>90</real>
	<key>maxParticles</key>
	<integer>250</integer>
	<key>gravityy</key>
	<real>-12.5e1</real>
	<key>configName</key>
	<string>Sparkle &amp; glow</string>
	<key>emitterType</key>
	<integer>0</integer>
	<key>nested</key>
	<dict><key>inner</key><real>1</real><key>list</key><array><integer>1</integer><dict/></array></dict>
	<key>tags</key>
	<array><string>a</string><true/></array>
	<key>blob</key>
	<data>AAEC</data>
	<key>on</key>
	<true/>
	<key>off</key>
	<false/>
	<key>empty</key>
	<string/>
	<key>textureFileName</key>
	<string>spark.png</string>
</dict>
</plist>
)";

// Uses the overload without limits, so tests that call this run under the reader's defaults. The
// limits test calls PlistReader directly.
std::optional<PlistDict> parse(const std::string& xml, std::string& error) {
    return PlistReader::parse(xml, error);
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// The root dict around `body`.
std::string wrap(const std::string& body) {
    return "<plist version=\"1.0\"><dict>" + body + "</dict></plist>";
}

TEST(PlistReader, ReadsAnExportedDefinition) {
    std::string error;
    const auto dict = parse(kExported, error);
    ASSERT_TRUE(dict) << error;
    EXPECT_EQ(dict->at("angle").number, 90.0);
    EXPECT_EQ(dict->at("maxParticles").number, 250.0);
    // The exponent is applied: -12.5e1 is -125.
    EXPECT_EQ(dict->at("gravityy").number, -125.0);
    EXPECT_EQ(dict->at("emitterType").number, 0.0);
    ASSERT_TRUE(dict->at("configName").isString());
    EXPECT_EQ(dict->at("configName").text, "Sparkle & glow");
    // Booleans arrive as numbers, 1 for <true/> and 0 for <false/>.
    EXPECT_EQ(dict->at("on").number, 1.0);
    EXPECT_EQ(dict->at("off").number, 0.0);
    // A self-closed <string/> is a present, empty string and not a missing key.
    EXPECT_TRUE(dict->at("empty").isString());
    EXPECT_EQ(dict->at("empty").text, "");
    EXPECT_EQ(dict->at("textureFileName").text, "spark.png");
    // Containers and data are skipped, not flattened into the root.
    EXPECT_EQ(dict->count("nested"), 0u);
    EXPECT_EQ(dict->count("inner"), 0u);
    EXPECT_EQ(dict->count("tags"), 0u);
    EXPECT_EQ(dict->count("blob"), 0u);
    // The root holds twelve keys; the dict, the array and the data are dropped, which leaves nine.
    // The count also catches keys leaking in from nested containers.
    EXPECT_EQ(dict->size(), 9u);
}

TEST(PlistReader, DecodesTextOfKeysAndStrings) {
    struct Case {
        const char* xml;
        const char* expected;
    };
    // Character references must come out as UTF-8: &#233; is U+00E9, which is the two bytes C3 A9,
    // and U+1F600 takes four. CDATA is taken literally, a comment inside text vanishes and joins
    // its two sides, and outer spaces stay.
    const std::vector<Case> cases = {
        {"a &amp; b", "a & b"},
        {"&lt;tag&gt;", "<tag>"},
        {"&quot;q&quot; &apos;s&apos;", "\"q\" 's'"},
        {"&#65;&#x42;&#x63;", "ABc"},
        {"&#233;", "\xC3\xA9"},
        {"&#x263A;", "\xE2\x98\xBA"},
        {"&#x1F600;", "\xF0\x9F\x98\x80"},
        {"<![CDATA[<raw> & more]]>", "<raw> & more"},
        {"be<!-- dropped -->fore", "before"},
        {"  spaced  ", "  spaced  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        std::string error;
        // The key carries an entity too, so each case also shows that keys are decoded like
        // strings: k&amp; must be stored as "k&".
        const auto dict =
            parse(wrap(std::string("<key>k&amp;</key><string>") + c.xml + "</string>"), error);
        ASSERT_TRUE(dict) << error;
        ASSERT_EQ(dict->count("k&"), 1u);
        EXPECT_EQ(dict->at("k&").text, c.expected);
    }
}

TEST(PlistReader, ReadsNumbersOfEitherTag) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* text;
        double expected;
    };
    // Numbers out of range are not errors: 1e999 becomes infinity and 1e-999 becomes 0. A zero
    // mantissa stays 0 however large its exponent. Surrounding spaces and a leading plus are
    // accepted.
    const std::vector<Case> cases = {
        {"12", 12},       {" 7 ", 7},       {"+3", 3},
        {"-2.5e2", -250}, {"0.125", 0.125}, {"1e999", inf},
        {"-1e999", -inf}, {"1e-999", 0},    {"123456789012345678901234567890e300", inf},
        {"0.000e999", 0},
    };
    // The same table runs for both tags, so <integer> must also take fractions and exponents such
    // as 0.125 and -2.5e2.
    for (const char* tag : {"real", "integer"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(tag) + " " + c.text);
            std::string error;
            const auto dict = parse(
                wrap(std::string("<key>n</key><") + tag + ">" + c.text + "</" + tag + ">"), error);
            ASSERT_TRUE(dict) << error;
            // Exact comparison works because the finite expected values are exactly representable
            // in a double and infinity equals itself.
            EXPECT_EQ(dict->at("n").number, c.expected);
        }
    }
    // Not-a-number and infinity spelled out are kept for the caller to refuse.
    std::string error;
    const auto dict =
        parse(wrap("<key>a</key><real>nan</real><key>b</key><real>inf</real>"), error);
    ASSERT_TRUE(dict) << error;
    // NaN compares unequal to itself, so an equality check could not be used here.
    EXPECT_TRUE(std::isnan(dict->at("a").number));
    EXPECT_TRUE(std::isinf(dict->at("b").number));
}

TEST(PlistReader, LaterDuplicateKeyWins) {
    std::string error;
    const auto dict = parse(wrap("<key>a</key><real>1</real><key>a</key><real>2</real>"), error);
    ASSERT_TRUE(dict) << error;
    EXPECT_EQ(dict->at("a").number, 2.0);
}

TEST(PlistReader, RefusesMalformedDocumentsWithAReason) {
    struct Case {
        std::string xml;
        const char* reason;  // part of the error message
    };
    // Roughly in the order of the reader's work: the document as a whole, the dict's key and value
    // pairs, numbers, text and entities, then unterminated markup and leftovers after the root.
    // Hexadecimal such as 0x10 is refused, although strtod would read it. Character references to
    // 0, to the surrogate 0xD800 and beyond the Unicode range are refused as well.
    const std::vector<Case> cases = {
        {"", "empty"},
        {"   \n  ", "empty"},
        {"just some text", "unexpected text"},
        {"\x89PNG\r\n\x1a\n binary", "unexpected text"},
        {"<dict><key>a</key><real>1</real></dict>", "not a property list"},
        {"<plist/>", "empty"},
        {"<plist><array/></plist>", "root is not a <dict>"},
        {"<plist><dict></plist>", "expected </dict>"},
        {wrap("<key>a</key>"), "has no value"},
        {wrap("<real>1</real>"), "expected <key>"},
        {wrap("<key>a</key><float>1</float>"), "unknown element <float>"},
        {wrap("<key>a</key><real>abc</real>"), "not a number"},
        {wrap("<key>a</key><real>0x10</real>"), "not a number"},
        {wrap("<key>a</key><real>1.2.3</real>"), "not a number"},
        {wrap("<key>a</key><integer></integer>"), "not a number"},
        {wrap("<key>a</key><real/>"), "empty <real>"},
        {wrap("<key>a</key><real>1</integer>"), "expected </real>"},
        {wrap("<key>a</key><string>x &bogus; y</string>"), "unknown entity"},
        {wrap("<key>a</key><string>x & y</string>"), "malformed entity"},
        {wrap("<key>a</key><string>&#0;</string>"), "invalid character reference"},
        {wrap("<key>a</key><string>&#xD800;</string>"), "invalid character reference"},
        {wrap("<key>a</key><string>&#99999999999;</string>"), "invalid character reference"},
        {wrap("<key>a</key><string><![CDATA[open</string>"), "unterminated CDATA"},
        {wrap("stray<key>a</key><real>1</real>"), "unexpected text"},
        {"<plist><dict><!-- never closed </dict></plist>", "unterminated comment"},
        {"<!DOCTYPE plist [ <!ENTITY a \"b\"> ", "unterminated <!DOCTYPE>"},
        {"<?xml version=\"1.0\"", "unterminated processing instruction"},
        {"<plist version=1><dict/></plist>", "malformed attribute"},
        {"<plist><dict/></plist><plist/>", "after </plist>"},
        {"<plist><dict/></plist>trailing", "after </plist>"},
        {"<plist><dict/>", "unexpected end"},
        {"<plist><dict/></plist", "unterminated tag"},
        {"< plist><dict/></plist>", "malformed tag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        std::string error;
        EXPECT_FALSE(parse(c.xml, error));
        // Matching a fragment of the message ensures that the document fails for the intended
        // reason and not through some earlier error.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // A line number is required in each message, even for empty input.
        EXPECT_NE(error.find("(line "), std::string::npos) << error;
    }
}

TEST(PlistReader, ErrorNamesTheLine) {
    std::string error;
    EXPECT_FALSE(parse("<plist>\n<dict>\n<key>a</key>\n<real>x</real>\n</dict></plist>", error));
    EXPECT_NE(error.find("(line 4)"), std::string::npos) << error;
}

TEST(PlistReader, EveryTruncationOfAValidFileIsRefused) {
    const std::string full = kExported;
    std::string error;
    ASSERT_TRUE(parse(full, error)) << error;
    // Cut anywhere before the closing tag is complete: always an error, never a crash.
    const size_t closing = full.rfind("</plist>") + std::string("</plist>").size();
    // The bound is exclusive because a cut exactly at closing leaves a complete document, with
    // just the final newline gone.
    for (size_t n = 0; n < closing; ++n) {
        // Cleared each time so that a message left from the previous cut cannot satisfy the check
        // below.
        error.clear();
        EXPECT_FALSE(parse(full.substr(0, n), error)) << "accepted a file cut at " << n;
        EXPECT_FALSE(error.empty());
    }
}

TEST(PlistReader, SurvivesCorruptedBytes) {
    // Deterministic byte flips all over a valid file: each result is a dictionary or an error.
    const std::string full = kExported;
    // A fixed seed makes a failing round repeatable from its number. The unsigned arithmetic wraps
    // modulo 2^32, as this kind of generator needs.
    uint32_t state = 12345;
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = full;
        // One to four bytes are overwritten: round 0 changes one, round 3 changes four, and round
        // 4 starts again at one.
        for (int k = 0; k < 1 + round % 4; ++k) {
            state = state * 1664525u + 1013904223u;
            // The low bits of such a generator repeat after short periods, so the position skips
            // the lowest eight and the new byte comes from the top eight.
            const size_t at = (state >> 8) % bytes.size();
            state = state * 1664525u + 1013904223u;
            bytes[at] = static_cast<char>(state >> 24);
        }
        std::string error;
        const auto dict = parse(bytes, error);
        // Holds when exactly one of the two is present: a dictionary with no message, or a message
        // with no dictionary. Both together or neither would fail.
        EXPECT_TRUE(dict.has_value() != !error.empty()) << "round " << round;
    }
}

TEST(PlistReader, EnforcesItsLimits) {
    // Small limits keep the cases short. Each refused case is meant to break one limit while
    // staying within those that would be reported before it, so take care when changing a value.
    PlistReader::Limits limits;
    limits.maxDepth = 4;
    limits.maxKeys = 3;
    limits.maxInputBytes = 300;
    limits.maxElements = 20;
    struct Case {
        std::string xml;
        bool accepted;
        const char* reason;
    };
    // In the first case dict, dict, array, dict reach depth 4, which is allowed; the second adds
    // one array and reaches 5. Likewise three keys pass and a fourth is refused. The twenty
    // <true/> elements and those around them pass 20 elements in about 209 bytes, so the 300-byte
    // limit does not get there first.
    const std::vector<Case> cases = {
        // Root dict at depth 1, three more levels allowed.
        {wrap("<key>a</key><dict><key>b</key><array><dict/></array></dict>"), true, ""},
        {wrap("<key>a</key><dict><key>b</key><array><array><dict/></array></array></dict>"), false,
         "nested more than 4"},
        {wrap("<key>a</key><true/><key>b</key><true/><key>c</key><true/>"), true, ""},
        {wrap("<key>a</key><true/><key>b</key><true/><key>c</key><true/><key>d</key><true/>"),
         false, "more than 3 keys"},
        {wrap("<key>a</key><array>" + repeat("<true/>", 20) + "</array>"), false,
         "more than 20 elements"},
        {wrap("<key>a</key><string>" + std::string(300, 'x') + "</string>"), false,
         "larger than 300 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        std::string error;
        const auto dict = PlistReader::parse(c.xml, limits, error);
        EXPECT_EQ(dict.has_value(), c.accepted) << error;
        // Accepted cases have no reason to look for, so the message is checked on refusal alone.
        if (!c.accepted) {
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
}

TEST(PlistReader, DeepNestingUnderDefaultLimitsFailsWithoutRecursingIntoIt) {
    // 100000 levels would overflow the stack of a naive recursive reader.
    std::string xml = "<plist><dict><key>a</key>";
    // The arrays are left open on purpose. A reader that went through them all would complain
    // about the end of input, so the nesting message expected below shows that it stopped at the
    // depth limit.
    for (int i = 0; i < 100000; ++i)
        xml += "<array>";
    std::string error;
    EXPECT_FALSE(parse(xml, error));
    EXPECT_NE(error.find("nested more than 32"), std::string::npos) << error;
}

TEST(PlistReader, HostileDoctypeIsSkippedNotExpanded) {
    // Entity declarations in the internal subset are never expanded (no "billion laughs").
    const std::string xml =
        "<!DOCTYPE plist [ <!ENTITY lol \"lol\"> <!ENTITY lol2 \"&lol;&lol;&lol;\"> ]>"
        "<plist><dict><key>a</key><string>&lol2;</string></dict></plist>";
    std::string error;
    // The subset contains > characters of its own, so skipping must run to the closing ]> and not
    // stop at the first one. As the declarations are ignored, &lol2; is simply an unknown name
    // when the string is read.
    EXPECT_FALSE(parse(xml, error));
    EXPECT_NE(error.find("unknown entity &lol2;"), std::string::npos) << error;
}

TEST(PlistReader, ByteOrderMarkAndWhitespaceAreAccepted) {
    std::string error;
    // EF BB BF is the UTF-8 byte order mark. Whitespace between elements is dropped and does not
    // count as stray text, before the root and after it alike, while the spaces inside <key>
    // belong to the key.
    const auto dict = parse(
        "\xEF\xBB\xBF\n  <plist>\n <dict>\n <key> a </key>\n<real>1</real>\n</dict>\n</plist>\n\n",
        error);
    ASSERT_TRUE(dict) << error;
    EXPECT_EQ(dict->count(" a "), 1u);  // keys are taken exactly as written
}

}  // namespace

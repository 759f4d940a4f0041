// The settings file's text, both ways. Any bytes read as a settings file give values that
// write out and read back the same, without a problem; and any set of values, built from the
// bytes, written and read back gives the same values.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/services/SettingsFile.h"
#include "fuzz/FuzzCheck.h"

using q2d::SettingsFile;

namespace {

void checkRoundTrip(const SettingsFile::Values& values) {
    const std::string text = SettingsFile::serialize(values);
    if (text.size() > SettingsFile::kMaxFileBytes)
        return;  // refused when saved, so never read
    const SettingsFile::Parsed back = SettingsFile::parse(text);
    FUZZ_CHECK(back.readable);
    FUZZ_CHECK(back.problems.empty());
    FUZZ_CHECK(back.values == values);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const SettingsFile::Parsed parsed =
        SettingsFile::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    FUZZ_CHECK(parsed.readable || (parsed.values.empty() && !parsed.problems.empty()));
    checkRoundTrip(parsed.values);

    FuzzedDataProvider bytes(data, size);
    SettingsFile::Values values;
    while (bytes.remaining_bytes() > 0 && values.size() < 64) {
        std::string key = bytes.ConsumeRandomLengthString(SettingsFile::kMaxKeyBytes);
        values[std::move(key)] = bytes.ConsumeIntegral<int>();
    }
    checkRoundTrip(values);
    return 0;
}

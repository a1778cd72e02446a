// The short codes read from stored values and remote settings: Int30 codes and version texts.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "framework/utils.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int decoded = Utils::Int30Decode(text);
    // Zero and negative results are left out of the round trip. For the rest the number is
    // compared, not the code text.
    if (decoded > 0) {
        fuzz::Require(Utils::Int30Decode(Utils::Int30Encode(decoded)) == decoded,
                      "an Int30 code of a read number reads back as that number");
    }
    const int version = Utils::ConvertVersionStringToNumber(text);
    if (version >= 0) {
        // Takes the number apart in steps of a hundred: 10203 gives 1, 2 and 3, so the text 1.2.3
        // must convert back to 10203. The last two parts stay below 100; the first has no such
        // limit.
        const std::string canonical = std::to_string(version / 10000) + "." +
                                      std::to_string(version / 100 % 100) + "." +
                                      std::to_string(version % 100);
        fuzz::Require(Utils::ConvertVersionStringToNumber(canonical) == version,
                      "a version number's own text reads back as that number");
    }
    return 0;
}

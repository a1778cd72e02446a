// The purchase records: the pending purchases of "iap.dat" (byte 0 even) and the store prices
// kept in the stored preferences (odd), as IAPMgr reads them at start.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/json/json.h"
#include "services/iap/iap_data.h"
#include "services/iap/iap_mgr.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_start.h"

namespace {

// Reads the text as a pending purchase record and checks one of two outcomes: a refusal with a
// reason and an unchanged list, or a list that survives being written and read again.
void ReadPending(std::string_view text) {
    AllIAPDatas read;
    read.datas.push_back(std::make_shared<IAPDataNormal>());
    // A second owner keeps the placeholder alive, so a new record can't take its address and pass
    // for it below.
    const auto before = read.datas.front();
    std::string error;
    if (!IAPFile::Read(text, read, error)) {
        fuzz::Require(!error.empty(), "a refused record says why");
        fuzz::Require(read.datas.size() == 1 && read.datas.front() == before,
                      "a refused record leaves the list untouched");
        return;
    }
    // The comparison starts from the written form, since the input may spell the same purchases
    // differently.
    const std::string written = IAPFile::Write(read);
    AllIAPDatas again;
    fuzz::Require(IAPFile::Read(written, again, error), "what was read writes back readable");
    fuzz::Require(again.datas.size() == read.datas.size(), "no pending purchase is lost");
    fuzz::Require(IAPFile::Write(again) == written, "a written record reads back as itself");
}

// A product without a price shows as "-", so a price lost over the restart changes the text.
std::string Prices() {
    std::string text;
    for (const std::string& id : IAPMgr::S().GetAllProductIDs()) {
        text += IAPMgr::S().GetIAPPriceOfProductId(id, "-") + ",";
    }
    return text;
}

// The prices as the store's answer hands them over: kept, and read back after a restart.
void ReadPrices(const std::string& text) {
    std::string first;
    {
        const fuzz::Start start(fuzz::HarnessFolder());
        IAPMgr::S().OnIabValidateFinished(text);
        first = Prices();
        const auto prices = engine::json::Parse(text);
        // Texts of up to two characters, such as "{}", can't hold a priced member, so nothing is
        // lost by passing over them.
        if (text.size() > 2 && prices && prices->is_object()) {
            for (const auto& [id, price] : prices->items()) {
                if (price.is_string()) {
                    fuzz::Require(
                        IAPMgr::S().GetIAPPriceOfProductId(id, "") == price.get<std::string>(),
                        "a stored price text is answered as it is");
                }
            }
        }
    }
    const fuzz::Start again(fuzz::HarnessFolder());
    fuzz::Require(Prices() == first, "the stored prices read the same after a restart");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UseDataFolder("iap");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Without a first byte there is no choice to read, and size - 1 would wrap round to a huge
    // length.
    if (size == 0) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if ((data[0] & 1) == 0) {
        ReadPending(text);
    } else {
        // Prices saved by an earlier input would otherwise still be in the store and mix with this
        // one's.
        fuzz::RemoveDataFolder();
        ReadPrices(text);
    }
    return 0;
}

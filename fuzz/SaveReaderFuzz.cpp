// libFuzzer target for the save file reader: any input is either rejected with an error or decodes to
// a graph that encodes and decodes to the same bytes again.
#include <cstdlib>
#include <cstring>

#include "framework/save/NrbfFormat.h"
#include "framework/save/SaveFileCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Tallowick;
    SaveImage image;
    try {
        image = SaveFileCodec::Decode({data, size});
    } catch (const Nrbf::Error& e) {
        if (e.offset() > size || std::strncmp(e.what(), "at byte ", 8) != 0) std::abort();
        return 0;
    }
    const std::vector<uint8_t> once = SaveFileCodec::Encode(image);
    const std::vector<uint8_t> twice = SaveFileCodec::Encode(SaveFileCodec::Decode(once));
    if (once != twice) std::abort();
    return 0;
}

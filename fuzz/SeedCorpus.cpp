// Writes a few valid save files for the fuzzer to start from: tallowick-fuzz-seeds DIR
#include <fstream>
#include <string>

#include "framework/save/SaveFileCodec.h"

int main(int argc, char** argv) {
    // The directory must exist already, since opening an output stream does not create one.
    if (argc != 2) return 64;
    using namespace Tallowick;
    SaveImage image;
    // The entries differ on purpose: two carry JSON text and one has none, and the flag takes both
    // values, so the seeds reach more than one path.
    image.containers = {{1594891052, std::string(R"({"level":3})"), true},
                        {1527888204, std::string(R"({"VolumeDatas":[{"AudioType":0,"Volume":1.0}]})"), false},
                        {-649854631, std::nullopt, true}};
    image.saveObjects = std::vector<int32_t>{0, 1, 2};
    image.saveObjectsList = SaveImage::List{{0, 1, 2}, 4, 3};
    image.lastExitTime = 0x88DC76B4F393AC20ull;
    SaveImage empty;
    int n = 0;
    // Writes seed0 from the filled image and seed1 from a default one, the smallest input the
    // encoder produces here.
    for (const SaveImage* i : {&image, &empty}) {
        const auto bytes = SaveFileCodec::Encode(*i);
        std::ofstream(std::string(argv[1]) + "/seed" + std::to_string(n++), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    return 0;
}

// tallowick-save: looks inside a save file. `dump FILE` prints it, `check FILE` only validates it.
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/save/NrbfFormat.h"
#include "framework/save/SaveFileCodec.h"
#include "framework/save/SaveJson.h"
#include "framework/utils/NameHash.h"
#include "platform/device/Clock.h"
#include "platform/storage/Storage.h"

using namespace Tallowick;

namespace {

// Record names the game uses. Names built from content ids (products, skins) cannot be listed here.
std::unordered_map<int32_t, std::string> KnownRecordNames() {
    // A container in the save holds only the hash of its name, so names can be shown only by
    // hashing a list of candidates. Each string must be spelled exactly as the game spells it,
    // since a change of case or a missing prefix gives another hash.
    std::vector<std::string> names = {"level",     "Lives", "audio", "haptic", "Skin Controller Save",
                                      "currency:0"};
    for (const char* id : {"None", "FirstLevel", "PURemovePlank", "PUExtraHole", "PURemoveScrew", "PUTimer"})
        names.push_back(std::string("TUTORIAL:") + id);
    for (const char* type : {"DestroyPlank", "AddExtraHole", "RemoveScrew", "Timer"})
        names.push_back(std::string("powerUp_") + type);
    std::unordered_map<int32_t, std::string> table;
    // Keyed by hash because PrintContainers looks names up that way. If two names hashed alike,
    // emplace would keep the earlier one.
    for (auto& n : names)
        table.emplace(NameHash(n), n);
    return table;
}

std::string Float(float v) {
    std::string s;
    Json::AppendFloat(s, v);
    return s;
}

// Quotes are added only around a real string, so a stored text reading null stays distinct from an
// absent one.
std::string Text(const std::optional<std::string>& s) {
    return s ? "\"" + *s + "\"" : "null";
}

// The top two bits hold the kind and the masked rest the tick count. Shifting right by 62 leaves 0
// to 3, which is why the table has four entries: top bits 01 print UTC, while 10 and 11 both print
// local. The kind is only a label here and does not shift the time.
std::string DateTime(uint64_t raw) {
    static const char* const kinds[] = {"unspecified", "UTC", "local", "local"};
    const auto t = Platform::Clock::FromTicks(static_cast<int64_t>(raw & Nrbf::DATETIME_TICKS_MASK));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d (%s)", t.year, t.month, t.day, t.hour,
                  t.minute, t.second, t.millisecond, kinds[raw >> 62]);
    return buf;
}

// Items are indices into image.containers, not containers, so both lists of a save can refer to
// the same one. A negative index is a null entry. Every other index must lie inside the vector, as
// the access below is unchecked.
void PrintContainers(const SaveImage& image, const std::vector<int32_t>& items,
                     const std::unordered_map<int32_t, std::string>& known) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] < 0) {
            std::printf("  [%zu] null\n", i);
            continue;
        }
        const ContainerImage& c = image.containers[static_cast<std::size_t>(items[i])];
        auto name = known.find(c.hash);
        std::printf("  [%zu] hash %d %s restored=%s\n      %s\n", i, c.hash,
                    name == known.end() ? "(name not known)" : ("\"" + name->second + "\"").c_str(),
                    c.restored ? "true" : "false", c.json ? c.json->c_str() : "null");
    }
}

int Usage() {
    std::fprintf(stderr, "usage: tallowick-save dump FILE\n       tallowick-save check FILE\n");
    return 64;
}

}  // namespace

// Exit codes: 0 for success, 1 for content that does not decode, 2 for a file that cannot be read,
// 64 for wrong usage.
int main(int argc, char** argv) {
    if (argc != 3) return Usage();
    const std::string command = argv[1], path = argv[2];
    if (command != "dump" && command != "check") return Usage();

    std::vector<uint8_t> bytes;
    std::string error;
    const auto status = Platform::Storage::ReadFile(path, bytes, &error);
    if (status != Platform::Storage::ReadStatus::Ok) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(),
                     status == Platform::Storage::ReadStatus::Missing ? "no such file" : error.c_str());
        return 2;
    }
    SaveImage image;
    // Decode reports bad content by throwing. Both commands pass through it, so check accepts
    // exactly the files that dump can go on to print.
    try {
        image = SaveFileCodec::Decode(bytes);
    } catch (const Nrbf::Error& e) {
        std::fprintf(stderr, "%s: not a valid save file: %s\n", path.c_str(), e.what());
        return 1;
    }
    // A null saveObjects and an empty one both count as 0 here; dump tells them apart further
    // down.
    const std::size_t records = image.saveObjects ? image.saveObjects->size() : 0;
    if (command == "check") {
        std::printf("%s: valid save file, %zu bytes, %zu records\n", path.c_str(), bytes.size(), records);
        return 0;
    }

    const auto known = KnownRecordNames();
    std::printf("file: %s (%zu bytes)\n", path.c_str(), bytes.size());
    std::printf("buildId: %s\nlevelId: %d\ngameTime: %s\nlastExitTime: %s\nlastFlushTime: %s\nTime: %s\n",
                Text(image.buildId).c_str(), image.levelId, Float(image.gameTime).c_str(),
                DateTime(image.lastExitTime).c_str(), Float(image.lastFlushTime).c_str(),
                Float(image.time).c_str());
    if (image.saveObjects) {
        std::printf("saveObjects: %zu\n", records);
        PrintContainers(image, *image.saveObjects, known);
    } else {
        std::printf("saveObjects: null\n");
    }
    if (image.saveObjectsList) {
        const auto& list = *image.saveObjectsList;
        std::printf("saveObjectsList: %zu of capacity %d, version %d%s\n", list.items.size(), list.capacity,
                    list.version,
                    list.items == image.saveObjects.value_or(std::vector<int32_t>{})
                        ? ", same entries as saveObjects"
                        : "");
        // The entries are printed a second time only when the index lists differ. With [0, 1] in
        // both, the header line alone is enough; with [1, 0] in the second, its order shows.
        if (!image.saveObjects || list.items != *image.saveObjects) PrintContainers(image, list.items, known);
    } else {
        std::printf("saveObjectsList: null\n");
    }
    return 0;
}

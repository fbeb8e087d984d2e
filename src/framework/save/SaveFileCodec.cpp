/*
 * Turns a SaveImage into a stream of NRBF records and rebuilds one from such a stream. Encoding
 * writes the root record first and queues the collections and containers, handing out object ids
 * as it goes, so a reference can point at a record that comes later. Decoding lets Parse build an
 * object graph, then matches the members of the objects it uses against tables before reading
 * their values. Both directions track containers by identity, so one that sits in both collections
 * stays one object. The member lists of the writing side and the tables of the reading side
 * describe the same layout and must change together.
 */
#include "framework/save/SaveFileCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <deque>
#include <unordered_map>

#include "framework/save/NrbfReader.h"
#include "framework/save/NrbfWriter.h"

namespace Tallowick::SaveFileCodec {

using namespace Nrbf;

namespace {

// Auto-properties are stored under their compiler-made backing field names.
constexpr std::string_view TIME_FIELD = "<Time>k__BackingField";
constexpr std::string_view RESTORED_FIELD = "<Restored>k__BackingField";

// ---------------------------------------------------------------- writing

class Encoder {
public:
    // Members are initialised in declaration order and out_ is declared before w_, so the buffer
    // exists when the writer receives it. A 0 in containerIds_ means the container has no id yet,
    // which works because Next starts at 1.
    explicit Encoder(const SaveImage& image) : image_(image), w_(out_) {
        containerIds_.assign(image.containers.size(), 0);
    }

    // Good for one call: the buffer is moved out at the end and the ids are not reset. With a
    // build id and two containers with text, both in both collections, the ids are root 1, library
    // 2, build id 3, saveObjects 4, list 5, containers 6 and 7, item array 8, texts 9 and 10.
    std::vector<uint8_t> Run() {
        const int32_t rootId = Next();
        const int32_t lib = Next();
        w_.Header(rootId);
        w_.Library(lib, LIBRARY);
        lib_ = lib;
        // Values in the stream carry no names, so the writes below must follow the order of this
        // member list.
        w_.ClassWithMembersAndTypes(
            rootId, ROOT_CLASS,
            {{"buildId", BinaryType::String},
             {"levelId", BinaryType::Primitive, Primitive::Int32},
             {"saveObjects", BinaryType::Class, Primitive::None, CONTAINER_ARRAY_CLASS, lib},
             {"saveObjectsList", BinaryType::SystemClass, Primitive::None, LIST_CLASS},
             {"gameTime", BinaryType::Primitive, Primitive::Single},
             {"lastExitTime", BinaryType::Primitive, Primitive::DateTime},
             {"lastFlushTime", BinaryType::Primitive, Primitive::Single},
             {TIME_FIELD, BinaryType::Primitive, Primitive::Single}},
            lib);
        StringValue(image_.buildId);
        w_.Int32(image_.levelId);
        // An absent collection becomes a null, while an empty one still gets an array record of
        // length 0; the decoder keeps the two apart.
        if (image_.saveObjects) {
            const int32_t id = Next();
            queue_.push_back({Job::SaveObjects, id, 0});
            w_.Reference(id);
        } else {
            w_.Null();
        }
        if (image_.saveObjectsList) {
            const int32_t id = Next();
            queue_.push_back({Job::List, id, 0});
            w_.Reference(id);
        } else {
            w_.Null();
        }
        w_.Single(image_.gameTime);
        w_.DateTime(image_.lastExitTime);
        w_.Single(image_.lastFlushTime);
        w_.Single(image_.time);

        while (!queue_.empty()) {
            // Copied before the pop, because a reference to the popped element would dangle while
            // the cases below still use it.
            const Job job = queue_.front();
            queue_.pop_front();
            switch (job.kind) {
                case Job::SaveObjects:
                    w_.ClassArray(job.id, static_cast<int32_t>(image_.saveObjects->size()), CONTAINER_CLASS,
                                  lib_);
                    Items(*image_.saveObjects, 0);
                    break;
                case Job::List: {
                    const auto& list = *image_.saveObjectsList;
                    w_.SystemClassWithMembersAndTypes(
                        job.id, LIST_CLASS,
                        {{"_items", BinaryType::Class, Primitive::None, CONTAINER_ARRAY_CLASS, lib_},
                         {"_size", BinaryType::Primitive, Primitive::Int32},
                         {"_version", BinaryType::Primitive, Primitive::Int32}});
                    const int32_t items = Next();
                    // Joins the back of the queue, behind the containers that saveObjects has
                    // already queued.
                    queue_.push_back({Job::ListItems, items, 0});
                    w_.Reference(items);
                    // The count in use, not the array length: with 3 items and a capacity of 4,
                    // _size is 3 and the array has 4 slots.
                    w_.Int32(static_cast<int32_t>(list.items.size()));
                    w_.Int32(list.version);
                    break;
                }
                case Job::ListItems: {
                    const auto& list = *image_.saveObjectsList;
                    const auto size = static_cast<int32_t>(list.items.size());
                    // A capacity below the item count is raised to it, so the padding cannot be
                    // negative: 3 items with capacity 2 give length 3 and no padding, with
                    // capacity 4 one trailing null.
                    const int32_t capacity = std::max(list.capacity, size);
                    w_.ClassArray(job.id, capacity, CONTAINER_CLASS, lib_);
                    Items(list.items, capacity - size);
                    break;
                }
                case Job::Container:
                    Container(job.id, image_.containers[job.container]);
                    break;
            }
        }
        w_.End();
        // out_ is a member, so without the move the return would copy the whole buffer.
        return std::move(out_);
    }

private:
    // A record still to be written under an id already handed out. The container index is read
    // only for the Container kind; the other jobs pass 0.
    struct Job {
        enum Kind { SaveObjects, List, ListItems, Container } kind;
        int32_t id;
        std::size_t container;
    };

    int32_t Next() { return ++counter_; }

    // A string is written in place and takes its id at that moment; a null uses up no id.
    void StringValue(const std::optional<std::string>& s) {
        if (s)
            w_.String(Next(), *s);
        else
            w_.Null();
    }

    // Gathers consecutive empty slots into one run: {0, -1, -1, 1} with 2 trailing nulls becomes a
    // reference, a run of 2, a reference and a run of 2. The slots covered must add up to the
    // length given in the array record just before.
    void Items(const std::vector<int32_t>& items, int32_t trailingNulls) {
        int32_t nulls = 0;
        for (int32_t index : items) {
            // An index outside the containers is written as a null slot, just like -1.
            if (index < 0 || static_cast<std::size_t>(index) >= image_.containers.size()) {
                ++nulls;
                continue;
            }
            w_.Nulls(nulls);
            nulls = 0;
            int32_t& id = containerIds_[static_cast<std::size_t>(index)];
            // Only the first sighting takes an id and queues the record; later ones, in this array
            // or the other, repeat the reference. A container that neither collection names is
            // therefore not written.
            if (id == 0) {
                id = Next();
                queue_.push_back({Job::Container, id, static_cast<std::size_t>(index)});
            }
            w_.Reference(id);
        }
        w_.Nulls(nulls + trailingNulls);
    }

    void Container(int32_t id, const ContainerImage& c) {
        // The first container carries the member list; later ones name that record's id and hold
        // values alone. Ids start at 1, so 0 means none has been written yet.
        if (containerMetadata_ == 0) {
            containerMetadata_ = id;
            w_.ClassWithMembersAndTypes(id, CONTAINER_CLASS,
                                        {{"hash", BinaryType::Primitive, Primitive::Int32},
                                         {"json", BinaryType::String},
                                         {RESTORED_FIELD, BinaryType::Primitive, Primitive::Boolean}},
                                        lib_);
        } else {
            w_.ClassWithId(id, containerMetadata_);
        }
        w_.Int32(c.hash);
        StringValue(c.json);
        w_.Boolean(c.restored);
    }

    const SaveImage& image_;
    std::vector<uint8_t> out_;
    Writer w_;
    int32_t counter_ = 0;
    int32_t lib_ = 0;
    int32_t containerMetadata_ = 0;
    std::vector<int32_t> containerIds_;
    std::deque<Job> queue_;
};

// ---------------------------------------------------------------- reading

struct Expected {
    std::string_view name;
    std::string_view altName;  // a plain property name some writers use instead of the backing field
    uint8_t types;             // bit mask of accepted BinaryTypes
    // Compared only when the member is declared as a primitive; the other rows hold None.
    Primitive primitive;
};

// The mask has 8 bits, so an enumerator above 7 would be lost in the cast and match nothing.
constexpr uint8_t Bit(BinaryType t) {
    return static_cast<uint8_t>(1u << static_cast<unsigned>(t));
}

// Row order fixes the slot numbers that Run uses: m[0] is buildId, m[7] the time field. The member
// order in the file may differ.
constexpr std::array<Expected, 8> ROOT_MEMBERS{{
    {"buildId", {}, Bit(BinaryType::String), Primitive::None},
    {"levelId", {}, Bit(BinaryType::Primitive), Primitive::Int32},
    {"saveObjects", {}, Bit(BinaryType::Class), Primitive::None},
    {"saveObjectsList", {}, Bit(BinaryType::SystemClass) | Bit(BinaryType::Class), Primitive::None},
    {"gameTime", {}, Bit(BinaryType::Primitive), Primitive::Single},
    {"lastExitTime", {}, Bit(BinaryType::Primitive), Primitive::DateTime},
    {"lastFlushTime", {}, Bit(BinaryType::Primitive), Primitive::Single},
    {TIME_FIELD, "Time", Bit(BinaryType::Primitive), Primitive::Single},
}};
// ContainerAt reads these rows as m[0] to m[2], so moving one means changing the indices there.
constexpr std::array<Expected, 3> CONTAINER_MEMBERS{{
    {"hash", {}, Bit(BinaryType::Primitive), Primitive::Int32},
    {"json", {}, Bit(BinaryType::String), Primitive::None},
    {RESTORED_FIELD, "Restored", Bit(BinaryType::Primitive), Primitive::Boolean},
}};
constexpr std::array<Expected, 3> LIST_MEMBERS{{
    {"_items", {}, Bit(BinaryType::Class), Primitive::None},
    {"_size", {}, Bit(BinaryType::Primitive), Primitive::Int32},
    {"_version", {}, Bit(BinaryType::Primitive), Primitive::Int32},
}};

class Decoder {
public:
    // Keeps a reference, so the graph must outlive the decoder.
    explicit Decoder(const Graph& g) : g_(g) {}

    // Reads saveObjects before the list, so containers are numbered by first appearance there, and
    // those found only in the list follow.
    SaveImage Run() {
        const Object& root = g_.objects[g_.root];
        if (root.kind != Object::Kind::Class) Fail(root.offset, "the root object is not a class record");
        const auto m = Match<8>(root, ROOT_MEMBERS, "the root object");
        SaveImage image;
        image.buildId = StringAt(root.values[m[0]], "buildId");
        // The cast keeps the low 32 bits, so 0xFFFFFFFF comes back as -1.
        image.levelId = static_cast<int32_t>(root.values[m[1]].raw);
        image.saveObjects = ContainerArray(root.values[m[2]], "saveObjects", image, nullptr);
        image.saveObjectsList = List(root.values[m[3]], image);
        // The low 32 bits are the float's bit pattern, not a number to convert: 0x3F800000 must
        // give 1.0, where a plain cast would give 1065353216.
        image.gameTime = std::bit_cast<float>(static_cast<uint32_t>(root.values[m[4]].raw));
        image.lastExitTime = root.values[m[5]].raw;
        image.lastFlushTime = std::bit_cast<float>(static_cast<uint32_t>(root.values[m[6]].raw));
        image.time = std::bit_cast<float>(static_cast<uint32_t>(root.values[m[7]].raw));
        return image;
    }

private:
    [[noreturn]] static void Fail(std::size_t at, const std::string& what) { throw Error(at, what); }

    // Maps each expected member to its slot in the record; every one must be there, nothing else.
    template <std::size_t N>
    std::array<std::size_t, N> Match(const Object& o, const std::array<Expected, N>& expected,
                                     const char* what) {
        const ClassInfo& info = g_.classes[o.classInfo];
        // With exactly N members and N different names each found below, there is no room for an
        // extra one.
        if (info.members.size() != N)
            Fail(o.offset, std::string(what) + " has " + std::to_string(info.members.size()) +
                               " members, not " + std::to_string(N));
        // Indexed by table row, holding the position in the record: a save entry stored as hash,
        // restored, json gives {0, 2, 1}.
        std::array<std::size_t, N> slots{};
        for (std::size_t e = 0; e < N; ++e) {
            // The member count is no valid slot, so it stands for "not found".
            std::size_t found = info.members.size();
            for (std::size_t i = 0; i < info.members.size(); ++i) {
                const std::string& name = info.members[i].name;
                if (name == expected[e].name ||
                    (!expected[e].altName.empty() && name == expected[e].altName)) {
                    found = i;
                    break;
                }
            }
            if (found == info.members.size())
                Fail(info.offset,
                     std::string(what) + " has no member \"" + std::string(expected[e].name) + "\"");
            const MemberInfo& mi = info.members[found];
            if (!(expected[e].types & Bit(mi.type)) ||
                (mi.type == BinaryType::Primitive && mi.primitive != expected[e].primitive))
                Fail(info.offset,
                     "member \"" + mi.name + "\" of " + what + " is declared with the wrong type");
            slots[e] = found;
        }
        return slots;
    }

    // A null gives nullopt, which stays distinct from an empty string. For an object value, raw is
    // its index in the graph.
    std::optional<std::string> StringAt(const Value& v, const char* what) {
        if (v.kind == Value::Kind::Null) return std::nullopt;
        if (v.kind != Value::Kind::Object || g_.objects[v.raw].kind != Object::Kind::String)
            Fail(v.offset, std::string(what) + " is not a string");
        return g_.objects[v.raw].text;
    }

    // Checks that the value is a one-dimensional array of class objects.
    const Object& ArrayObject(const Value& v, const char* what) {
        if (v.kind != Value::Kind::Object) Fail(v.offset, std::string(what) + " is not an array");
        const Object& a = g_.objects[v.raw];
        if (a.kind != Object::Kind::Array || a.record != RecordType::BinaryArray || a.lengths.size() != 1 ||
            a.elementType != BinaryType::Class)
            Fail(v.offset, std::string(what) + " is not a one-dimensional array of class objects");
        return a;
    }

    // Turns array slots into container indices, adding newly met containers to the image. A null
    // size takes the whole array; otherwise only the first *size slots are kept, and *size must
    // not be negative.
    std::optional<std::vector<int32_t>> ContainerArray(const Value& v, const char* what, SaveImage& image,
                                                       const int32_t* size) {
        if (v.kind == Value::Kind::Null) return std::nullopt;
        const Object& a = ArrayObject(v, what);
        const std::size_t used = size ? static_cast<std::size_t>(*size) : a.values.size();
        if (used > a.values.size())
            Fail(v.offset, std::string(what) + " counts " + std::to_string(used) +
                               " items but its array holds " + std::to_string(a.values.size()));
        std::vector<int32_t> items;
        items.reserve(used);
        for (std::size_t i = 0; i < a.values.size(); ++i) {
            const Value& item = a.values[i];
            // With size 3 and an array of 4, slots 0 to 2 are kept. A null among them becomes -1,
            // so the items after it keep their positions.
            if (i < used)
                items.push_back(item.kind == Value::Kind::Null ? -1 : ContainerAt(item, image));
            else if (item.kind != Value::Kind::Null)
                CheckContainer(item);  // unused capacity: checked, not kept
        }
        return items;
    }

    std::array<std::size_t, 3> CheckContainer(const Value& v) {
        if (v.kind != Value::Kind::Object || g_.objects[v.raw].kind != Object::Kind::Class)
            Fail(v.offset, "a save entry is not a class object");
        return Match<3>(g_.objects[v.raw], CONTAINER_MEMBERS, "a save entry");
    }

    int32_t ContainerAt(const Value& v, SaveImage& image) {
        const auto m = CheckContainer(v);
        // Keyed by graph object, not by hash or text: a second reference to the same object
        // returns the first index, while two equal but separate objects stay two containers.
        if (auto it = containers_.find(v.raw); it != containers_.end()) return it->second;
        const Object& c = g_.objects[v.raw];
        ContainerImage ci;
        ci.hash = static_cast<int32_t>(c.values[m[0]].raw);
        ci.json = StringAt(c.values[m[1]], "the text of a save entry");
        ci.restored = c.values[m[2]].raw != 0;
        image.containers.push_back(std::move(ci));
        const auto index = static_cast<int32_t>(image.containers.size() - 1);
        containers_.emplace(v.raw, index);
        return index;
    }

    std::optional<SaveImage::List> List(const Value& v, SaveImage& image) {
        if (v.kind == Value::Kind::Null) return std::nullopt;
        if (v.kind != Value::Kind::Object || g_.objects[v.raw].kind != Object::Kind::Class)
            Fail(v.offset, "saveObjectsList is not a class object");
        const Object& l = g_.objects[v.raw];
        const auto m = Match<3>(l, LIST_MEMBERS, "saveObjectsList");
        const int32_t size = static_cast<int32_t>(l.values[m[1]].raw);
        // Must come before ContainerArray, which casts the size to an unsigned type, where -1
        // would turn into a huge count.
        if (size < 0)
            Fail(l.values[m[1]].offset, "saveObjectsList has the negative size " + std::to_string(size));
        const Value& items = l.values[m[0]];
        // ContainerArray returns nullopt for a null value, and the dereference below relies on
        // that case being ruled out here.
        if (items.kind == Value::Kind::Null) Fail(items.offset, "saveObjectsList has no item array");
        SaveImage::List list;
        list.items = *ContainerArray(items, "the item array of saveObjectsList", image, &size);
        // The full array length, unused slots included, so that encoding the image again pads the
        // array to the same length.
        list.capacity = static_cast<int32_t>(g_.objects[items.raw].values.size());
        list.version = static_cast<int32_t>(l.values[m[2]].raw);
        return list;
    }

    const Graph& g_;
    std::unordered_map<uint64_t, int32_t> containers_;  // graph object index -> image container index
};

}  // namespace

std::vector<uint8_t> Encode(const SaveImage& image) {
    return Encoder(image).Run();
}

// The graph is local and ends with this call; the image owns its strings and vectors, so nothing
// in it points back into the graph.
SaveImage Decode(std::span<const uint8_t> data) {
    const Graph graph = Parse(data);
    return Decoder(graph).Run();
}

}  // namespace Tallowick::SaveFileCodec

// Answers of the publisher's backend: the session, the promotion set and a dynamic promotion, read as the
// SDK reads them, then copied as the service copies items.
#include "FuzzTarget.h"
#include "ads/orbello/CrossPromoItem.h"
#include "ads/orbello/CrossPromoSet.h"
#include "ads/orbello/OrbSessionSettings.h"
#include "engine/net/JsonRecordReader.h"
#include "engine/net/JsonRecordWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    using engine::net::JsonRecordReader;
    (void)JsonRecordReader::Parse<Orbello::OrbSessionSettings>(text);
    (void)JsonRecordReader::Parse<Orbello::CrossPromoItem>(text);
    if (auto set = JsonRecordReader::Parse<Orbello::CrossPromoSet>(text)) {
        if (set->items.size() > JsonRecordReader::kMaxRecordListLength)
            __builtin_trap();
        for (const Orbello::CrossPromoItem& item : set->items) {
            Orbello::CrossPromoItem copy;
            if (!JsonRecordReader::Read(engine::net::JsonRecordWriter::Write(item), copy))
                __builtin_trap();
        }
    }
    return 0;
}

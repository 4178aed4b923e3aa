// HEIC/HEIF/AVIF reading of arbitrary bytes: the content check, the size
// from the boxes, the primary picture and the file's own thumbnail. An
// error is fine, a crash, a hang or a leak is not.
#include "common/Error.h"
#include "imaging/HeifCodec.h"

#include <cstddef>
#include <cstdint>
#include <new>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace morvane::imaging;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString name = QStringLiteral("fuzz.heic");
    (void)isHeifContent(bytes);
    try {
        (void)heifSize(bytes, name);
    } catch (const morvane::Error&) {
    }
    try {
        (void)decodeHeif(bytes, name);
    } catch (const morvane::Error&) {
    }
    (void)decodeHeifThumbnail(bytes, name, 1);
    return 0;
}

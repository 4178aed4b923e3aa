// The hairstyle's face box file (n.fit) on arbitrary content and picture
// sizes: a box it gives lies on the picture as the fit needs, and writing
// it out and reading it back gives the same box.
#include "facefit/FaceSidecar.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace morvane;
    // The first four bytes choose the picture's size, up to 65535 pixels a side.
    if (size < 4)
        return 0;
    const QSize picture((data[0] << 8) | data[1], (data[2] << 8) | data[3]);
    const QByteArray text(reinterpret_cast<const char*>(data + 4), qsizetype(size - 4));
    const std::optional<QRect> box = parseFaceSidecar(text, picture);
    if (!box)
        return 0;
    if (!isPlausibleFaceBox(*box, picture))
        std::abort();
    if (parseFaceSidecar(formatFaceSidecar(*box), picture) != box)
        std::abort();
    return 0;
}

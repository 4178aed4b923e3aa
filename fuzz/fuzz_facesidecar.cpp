// The hairstyle's face box file (n.fit) on arbitrary content and picture
// sizes: a box and eyes it gives lie on the picture as the fit needs, and
// writing them out and reading them back gives the same.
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
    const std::optional<HairstyleSidecar> sidecar = parseSidecar(text, picture);
    if (parseFaceSidecar(text, picture) != (sidecar ? std::optional<QRect>(sidecar->face) : std::nullopt))
        std::abort();
    if (!sidecar)
        return 0;
    if (!isPlausibleFaceBox(sidecar->face, picture))
        std::abort();
    if (sidecar->eyes && !arePlausibleEyes(*sidecar->eyes, picture))
        std::abort();
    const std::optional<HairstyleSidecar> again = parseSidecar(formatSidecar(*sidecar), picture);
    if (!again || again->face != sidecar->face || again->eyes.has_value() != sidecar->eyes.has_value())
        std::abort();
    return 0;
}

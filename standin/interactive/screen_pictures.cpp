#include "standin/interactive/screen_pictures.h"

#include <cstring>
#include <span>

#include "standin/imaging/picture_codec.h"

namespace trenmoor::interactive {
namespace {

std::unique_ptr<Fl_RGB_Image> ownedImage(const std::uint8_t* rgb, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
  auto* bits = new uchar[size];
  std::memcpy(bits, rgb, size);
  auto image = std::make_unique<Fl_RGB_Image>(bits, width, height, 3);
  image->alloc_array = 1;  // the image frees its copy
  return image;
}

std::uint32_t little(std::span<const std::uint8_t> bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

// An icon file's largest image no larger than `wanted` (the smallest where all are larger); the
// bytes unchanged when they are no icon file. Entries pointing outside the file are skipped.
std::span<const std::uint8_t> iconImage(std::span<const std::uint8_t> bytes, int wanted) {
  if (bytes.size() < 6 || little(bytes, 0, 2) != 0 || little(bytes, 2, 2) != 1) return bytes;
  const std::size_t count = little(bytes, 4, 2);
  std::span<const std::uint8_t> best;
  int bestSize = 0;
  for (std::size_t i = 0; i < count && 6 + 16 * (i + 1) <= bytes.size(); ++i) {
    const std::size_t entry = 6 + 16 * i;
    const int size = bytes[entry] == 0 ? 256 : bytes[entry];
    const std::size_t length = little(bytes, entry + 8, 4);
    const std::size_t offset = little(bytes, entry + 12, 4);
    if (offset > bytes.size() || length > bytes.size() - offset) continue;
    const bool fits = size <= wanted, bestFits = !best.empty() && bestSize <= wanted;
    const bool better =
        best.empty() || (fits && (!bestFits || size > bestSize)) || (!fits && !bestFits && size < bestSize);
    if (better) {
      best = bytes.subspan(offset, length);
      bestSize = size;
    }
  }
  return best;
}

}  // namespace

std::unique_ptr<Fl_RGB_Image> screenImage(const ui::Picture& picture, int iconSize) {
  auto decoded = imaging::decodePicture(iconImage(picture.data, iconSize));
  if (!decoded) return nullptr;
  return ownedImage(decoded->rgb.data(), decoded->width, decoded->height);
}

}  // namespace trenmoor::interactive

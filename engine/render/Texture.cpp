#include "engine/render/Texture.h"

namespace q2d {

Texture::Texture(std::string path, LoadedTexture loaded, bool placeholder)
    : path_(std::move(path)),
      handle_(std::move(loaded.handle)),
      pixelWidth_(loaded.pixelWidth),
      pixelHeight_(loaded.pixelHeight),
      placeholder_(placeholder) {}

}  // namespace q2d

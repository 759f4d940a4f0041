// The one translation unit that holds the code of stb_image (PNG decoding, and the inflater the
// web build's zlib part uses) and stb_truetype, both from Debian's libstb-dev.

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_TRUETYPE_IMPLEMENTATION

#include <stb_image.h>
#include <stb_truetype.h>

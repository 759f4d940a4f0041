#include "tools/assetgen/AppIcon.h"

#include "tools/assetgen/Art.h"
#include "tools/assetgen/Objects.h"

namespace assetgen {

namespace {

constexpr int kMaster = 512;

Canvas masterIcon() {
    Canvas c(kMaster, kMaster);
    // The tile: a soft shadow, a dark rim, a violet gradient and a sheen over its top half.
    const RRect tile{28, 24, 484, 480, 100};
    c.shadow(tile, 0, 8, 10, hex(0x000000, 0.35f));
    c.fill(grown(tile, 6), hex(0x2a1446));
    c.fill(tile, vgrad(24, hex(0x7c4ee0), 480, hex(0x311a78)));
    c.fill(tile & Ellipse{256, 40, 300, 190}, hex(0xffffff, 0.10f));

    // The quill, leaning from lower left to upper right behind the glass.
    Canvas quill(kObjectSpace, kObjectSpace);
    paintObject(quill, Obj::Feather, hex(0xffc93a));
    c.draw(quill, 8, 24, 2.0f);

    // The magnifier: handle, tinted glass, gold ring, a glint.
    const float mx = 320, my = 300, r = 92;
    c.shadow(Segment{{mx + 84, my + 84}, {mx + 168, my + 170}, 30}, 0, 6, 8, hex(0x000000, 0.35f));
    c.fill(Segment{{mx + 80, my + 80}, {mx + 168, my + 170}, 30}, hex(0x2a1446));
    c.fill(Segment{{mx + 84, my + 84}, {mx + 164, my + 166}, 22}, hex(0x9a5a2a));
    c.fill(Segment{{mx + 92, my + 88}, {mx + 158, my + 156}, 6}, hex(0xd89a5a, 0.8f));
    c.shadow(Ring{mx, my, r, 26}, 0, 6, 8, hex(0x000000, 0.35f));
    c.fill(Circle{mx, my, r}, hex(0xbfe8ff, 0.38f));
    c.fill(Ring{mx, my, r, 28}, hex(0x2a1446));
    c.fill(Ring{mx, my, r, 20},
           metal(Box{mx - r - 24, my - r - 24, mx + r + 24, my + r + 24}, hex(0xf2c230)));
    c.fill(Stroke{quadCurve({mx - 70, my - 14}, {mx - 64, my - 64}, {mx - 14, my - 72}), 11},
           hex(0xffffff, 0.75f));
    return c;
}

}  // namespace

const std::vector<int>& appIconSizes() {
    static const std::vector<int> sizes = {16, 24, 32, 48, 64, 128, 192, 256, 512};
    return sizes;
}

Canvas appIcon(int size) {
    static const Canvas master = masterIcon();
    if (size == kMaster) {
        return master;
    }
    Canvas c(size, size);
    c.draw(master, 0, 0, static_cast<float>(size) / kMaster);
    return c;
}

}  // namespace assetgen

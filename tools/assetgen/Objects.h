#pragma once
// The hidden objects: each one painted in a 200 x 200 working space (kept within about
// 14..186), in a main colour of the caller's choosing where the object has one.

#include "tools/assetgen/Canvas.h"

namespace assetgen {

enum class Obj {
    Key,
    Cup,
    Star,
    Apple,
    Clock,
    Shell,
    Ball,
    Leaf,
    Hat,
    Bell,
    Umbrella,
    Fish,
    Mushroom,
    Heart,
    Candle,
    Book,
    Flower,
    Butterfly,
    Pear,
    Teapot,
    Glasses,
    Crown,
    Anchor,
    Boot,
    Bulb,
    Kite,
    Feather,
    Gem,
    Moon,
    Carrot,
    Cherries,
    Lemon,
    Bottle,
    Acorn,
    Starfish,
    IceCream,
    Gift,
    Balloon,
    Snowflake,
    Pencil,
    Ring,
    Sock,
    Duck,
};

inline constexpr int kObjectSpace = 200;

void paintObject(Canvas& c, Obj kind, Col main);

}  // namespace assetgen

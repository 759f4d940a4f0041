#pragma once
// The game's pictures other than the scene backdrops: buttons, titles, the hint meter, the
// level-complete panel, the stars, the promoted games and the hidden objects.

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Objects.h"
#include "tools/assetgen/Text.h"

namespace assetgen {

enum class Icon { None, Play, Home, Restart, Next, Back };

// Each painter draws onto a transparent canvas of the size the game's layout expects.
Canvas titleLogo(Fonts& fonts);                                 // 520 x 260
Canvas titleBanner(Fonts& fonts, const char* title, Col base);  // 420 x 110
Canvas textButton(Fonts& fonts, const char* label, Col base, int w, int h, Icon icon);
Canvas soundButton(bool soundOn);                                  // 84 x 84
Canvas backButton(Fonts& fonts);                                   // 96 x 72
Canvas roundButton(Icon icon, Col base);                           // 100 x 100
Canvas pauseButton();                                              // 120 x 120
Canvas hintMeter(Fonts& fonts, int step);                          // 160 x 160, step 1..60
Canvas levelButton(Fonts& fonts, int level, const Canvas& scene);  // 300 x 220
Canvas starsOverlay(int stars);                                    // 300 x 220
Canvas promoCard(Fonts& fonts, int game);                          // 500 x 400, game 1..3
Canvas levelCompletePanel(Fonts& fonts);                           // 560 x 460
Canvas flyingStar(int which);                                      // 110 x 110
Canvas sparkParticle();                                            // 64 x 64

}  // namespace assetgen

// The smallest SDL2 program that shows a picture: opens a window, loads one PNG with
// SDL_image, draws it over the window and presents it; then waits a second and ends. The
// start-up benchmark times it from exec to its first present, beside the game.
//
//   plain_start PICTURE.png
#include <SDL.h>
#include <SDL_image.h>

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    IMG_Init(IMG_INIT_PNG);
    SDL_Window* window =
        SDL_CreateWindow("plain", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 768, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : NULL;
    if (!renderer)
        return 1;
    SDL_Texture* picture = IMG_LoadTexture(renderer, argv[1]);
    SDL_RenderClear(renderer);
    if (picture)
        SDL_RenderCopy(renderer, picture, NULL, NULL);
    SDL_RenderPresent(renderer);
    SDL_Delay(1000);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    IMG_Quit();
    SDL_Quit();
    return picture ? 0 : 1;
}

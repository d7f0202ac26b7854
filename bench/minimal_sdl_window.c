/*
 * The smallest SDL2 program that puts a 640 x 480 borderless window on screen with
 * software drawing, as the Linux launcher does: the yardstick for its first frame and its
 * memory. It runs until it is told to quit.
 *   minimal_sdl_window [WIDTH HEIGHT]   another size: 1280 960 for the launcher at 200 %
 */
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv) {
    const int width = argc == 3 ? atoi(argv[1]) : 640;
    const int height = argc == 3 ? atoi(argv[2]) : 480;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "minimal_sdl_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window *window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_BORDERLESS);
    SDL_Surface *surface = window ? SDL_GetWindowSurface(window) : NULL;
    if (surface == NULL) {
        fprintf(stderr, "minimal_sdl_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 40, 30, 60));
    SDL_UpdateWindowSurface(window);
    for (;;) {
        SDL_Event event;
        if (SDL_WaitEvent(&event) && event.type == SDL_QUIT) break;
    }
    SDL_Quit();
    return 0;
}

/*
 * The least a program can do to show the launcher's splash with the libraries the Linux
 * build uses, one step at a time: the yardsticks between a bare SDL2 window
 * (minimal_sdl_window.c) and the launcher, so that what the libraries' own start-up costs
 * can be told from what the launcher adds. Built once for each step, with only that
 * step's libraries linked (bench/peers.sh):
 *
 *   STEP 1  the splash picture: a 640 x 480 JPEG decoded with libjpeg-turbo, drawn once
 *   STEP 2  and fontconfig's configuration loaded, with the face for the label chosen (on a
 *           thread of its own from SDL_Init on, as the launcher does)
 *   STEP 3  and the label drawn with SDL2_ttf in that face
 *   STEP 4  and the progress strip grown every 50 ms, as the countdown does, each tick
 *           sending only the strip's new columns
 *
 *   minimal_splash     shows splash.jpg of the current folder; runs until it is told to quit
 */
#include <SDL.h>
#include <jpeglib.h>
#include <stdio.h>
#include <stdlib.h>
#if STEP >= 2
#include <fontconfig/fontconfig.h>
#endif
#if STEP >= 3
#include <SDL_ttf.h>
#endif

static void fail(const char *what) {
    fprintf(stderr, "minimal_splash: %s: %s\n", what, SDL_GetError());
    exit(1);
}

/* The picture's pixels as a 24-bit surface, as the launcher keeps them. */
static SDL_Surface *decode(const char *path) {
    FILE *file = fopen(path, "rb");
    if (file == NULL) fail(path);
    struct jpeg_decompress_struct info;
    struct jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    SDL_Surface *surface =
        SDL_CreateRGBSurfaceWithFormat(0, (int)info.output_width, (int)info.output_height, 24, SDL_PIXELFORMAT_RGB24);
    if (surface == NULL) fail("surface");
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = (JSAMPROW)surface->pixels + (size_t)info.output_scanline * (size_t)surface->pitch;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    fclose(file);
    return surface;
}

#if STEP >= 2
static char *face;

/* The file of the face fontconfig offers for the label: a sans-serif one with Cyrillic. */
static int choose_label_face(void *unused) {
    (void)unused;
    if (!FcInit()) fail("fontconfig");
    FcPattern *pattern = FcNameParse((const FcChar8 *)"sans-serif:lang=ru:scalable=true");
    FcConfigSubstitute(NULL, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern *match = FcFontMatch(NULL, pattern, &result);
    FcChar8 *file = NULL;
    if (match == NULL || FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) fail("no face for the label");
    face = SDL_strdup((const char *)file);
    FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return 0;
}
#endif

int main(void) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) fail("SDL_Init");
#if STEP >= 2
    SDL_Thread *fonts = SDL_CreateThread(choose_label_face, "fonts", NULL);
    if (fonts == NULL) fail("thread");
#endif
    SDL_Surface *picture = decode("splash.jpg");
    SDL_Window *window = SDL_CreateWindow("minimal splash", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                                          SDL_WINDOW_BORDERLESS);
    SDL_Surface *screen = window ? SDL_GetWindowSurface(window) : NULL;
    if (screen == NULL) fail("window");
    SDL_BlitSurface(picture, NULL, screen, NULL);
#if STEP >= 2
    SDL_WaitThread(fonts, NULL);
#endif
#if STEP >= 3
    if (TTF_Init() != 0) fail("SDL2_ttf");
    TTF_Font *font = TTF_OpenFont(face, 11);
    if (font == NULL) fail(face);
    SDL_Color white = {255, 255, 255, 255};
    SDL_Surface *label = TTF_RenderUTF8_Blended(font, "V E R S I O N   1 . 0", white);
    if (label == NULL) fail("label");
    SDL_Rect place = {444, 400, label->w, label->h};
    SDL_BlitSurface(label, NULL, screen, &place);
    SDL_FreeSurface(label);
#endif
    SDL_UpdateWindowSurface(window);
#if STEP >= 4
    /* The strip: 6 pixels more every 50 ms, up to 462, in a colour of its own. */
    int strip = 0;
    Uint64 next_tick = SDL_GetTicks64() + 50;
#endif
    for (;;) {
        SDL_Event event;
#if STEP >= 4
        Uint64 now = SDL_GetTicks64();
        int wait = next_tick > now ? (int)(next_tick - now) : 0;
        if (SDL_WaitEventTimeout(&event, wait) == 0) {
            next_tick += 50;
            if (strip < 462) {
                SDL_Rect grown = {18 + strip, 437, 6, 27};
                SDL_FillRect(screen, &grown, SDL_MapRGB(screen->format, 200, 160, 40));
                SDL_UpdateWindowSurfaceRects(window, &grown, 1);
                strip += 6;
            }
            continue;
        }
#else
        if (!SDL_WaitEvent(&event)) continue;
#endif
        if (event.type == SDL_QUIT) break;
    }
    SDL_Quit();
    return 0;
}

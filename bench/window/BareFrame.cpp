// The yardstick of the windowed comparison: the least an SDL_Renderer program does to show
// a frame like the game's. Each frame it clears, draws one opaque picture over the whole
// window and twelve see-through 96 x 96 sprites, and presents, paced to 60 frames a second
// as the game's loop paces itself (vsync where the display gives it, else a sleep to the
// next frame's time). Nothing else: no scene graph, no text, no sound.
//
//   window_bare --window WxH [--summary]
//
// It runs until the window closes or it is told to stop (SIGTERM, SIGINT). With --summary
// it prints, at exit, one JSON line with the same frame counters as the game's summary:
// "framesDrawn", "firstFrameNs" and "lastFrameNs" (the steady clock).

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kSprites = 12;
constexpr int kSpriteSide = 96;
constexpr double kFrameSeconds = 1.0 / 60.0;

bool parseSize(const char* text, int& width, int& height) {
    char extra = 0;
    return std::sscanf(text, "%dx%d%c", &width, &height, &extra) == 2 && width > 0 && height > 0 &&
           width <= 16384 && height <= 16384;
}

// An opaque picture the window's size: a vertical sky-like gradient.
SDL_Texture* makeBackground(SDL_Renderer* renderer, int width, int height) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
    if (surface == nullptr) {
        return nullptr;
    }
    for (int y = 0; y < height; ++y) {
        auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        const int shade = 255 * y / height;
        for (int x = 0; x < width; ++x) {
            row[x * 3] = static_cast<uint8_t>(90 + shade / 4);
            row[x * 3 + 1] = static_cast<uint8_t>(160 + shade / 5);
            row[x * 3 + 2] = static_cast<uint8_t>(230 - shade / 8);
        }
    }
    // A surface without alpha makes a texture drawn without blending.
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    return texture;
}

// A round sprite with soft edges: transparent outside, opaque inside.
SDL_Texture* makeSprite(SDL_Renderer* renderer) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kSpriteSide, kSpriteSide, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return nullptr;
    }
    const float centre = kSpriteSide / 2.0f;
    for (int y = 0; y < kSpriteSide; ++y) {
        auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < kSpriteSide; ++x) {
            const float distance = std::hypot(x + 0.5f - centre, y + 0.5f - centre);
            const float coverage = std::fmin(1.0f, std::fmax(0.0f, centre - distance));
            row[x * 4] = 250;
            row[x * 4 + 1] = static_cast<uint8_t>(200 - y);
            row[x * 4 + 2] = 120;
            row[x * 4 + 3] = static_cast<uint8_t>(255.0f * coverage);
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    return texture;
}

long long steadyNanoseconds(std::chrono::steady_clock::time_point instant) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(instant.time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
    int width = 0;
    int height = 0;
    bool summary = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0 && i + 1 < argc &&
            parseSize(argv[i + 1], width, height)) {
            ++i;
        } else if (std::strcmp(argv[i], "--summary") == 0) {
            summary = true;
        } else {
            std::fprintf(stderr, "usage: window_bare --window WxH [--summary]\n");
            return 2;
        }
    }
    if (width == 0) {
        std::fprintf(stderr, "usage: window_bare --window WxH [--summary]\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "window_bare: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window != nullptr
            ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
            : nullptr;
    if (renderer == nullptr && window != nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    SDL_Texture* background =
        renderer != nullptr ? makeBackground(renderer, width, height) : nullptr;
    SDL_Texture* sprite = renderer != nullptr ? makeSprite(renderer) : nullptr;
    if (background == nullptr || sprite == nullptr) {
        std::fprintf(stderr, "window_bare: %s\n", SDL_GetError());
        return 1;
    }

    unsigned int frames = 0;
    std::chrono::steady_clock::time_point first;
    std::chrono::steady_clock::time_point last;
    bool running = true;
    while (running) {
        const auto frameStart = std::chrono::steady_clock::now();
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            if (event.type == SDL_QUIT) {
                running = false;
            }
        }
        int drawableWidth = width;
        int drawableHeight = height;
        SDL_GetRendererOutputSize(renderer, &drawableWidth, &drawableHeight);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, background, nullptr, nullptr);
        for (int i = 0; i < kSprites; ++i) {
            // Sprites slide to and fro, each on its own row, as the nests do.
            const double phase = (frames + i * 17) % 240 / 240.0;
            const double swing = phase < 0.5 ? phase * 2.0 : 2.0 - phase * 2.0;
            const SDL_Rect place{static_cast<int>(swing * (drawableWidth - kSpriteSide)),
                                 (drawableHeight - kSpriteSide) * i / (kSprites - 1), kSpriteSide,
                                 kSpriteSide};
            SDL_RenderCopy(renderer, sprite, nullptr, &place);
        }
        SDL_RenderPresent(renderer);
        last = std::chrono::steady_clock::now();
        if (frames == 0) {
            first = last;
        }
        ++frames;
        const double spent = std::chrono::duration<double>(last - frameStart).count();
        if (spent < kFrameSeconds) {
            const auto sleepMs = static_cast<Uint32>((kFrameSeconds - spent) * 1000.0);
            if (sleepMs > 0) {
                SDL_Delay(sleepMs);
            }
        }
    }
    if (summary) {
        std::printf("{\"framesDrawn\":%u,\"firstFrameNs\":%lld,\"lastFrameNs\":%lld}\n", frames,
                    steadyNanoseconds(first), steadyNanoseconds(last));
    }
    SDL_DestroyTexture(sprite);
    SDL_DestroyTexture(background);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

#pragma once

namespace engine {

/// What an application asks of the drawing context (bits per channel, depth, stencil).
/// The backend's renderer chooses its own; the request is kept and reported.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamplingCount = 0;
};

}  // namespace engine

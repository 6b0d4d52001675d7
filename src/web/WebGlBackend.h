#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "render/RenderBackend.h"

namespace tk {

// Draws draw lists through WebGL 2 into the canvas whose context is current, meaning each command
// exactly as SdlBackend does: coloured triangles, textures tinted by the vertex colour, clip
// rectangles in pixels from the top left, straight-alpha blending, linear filtering. One program,
// one vertex array and one pair of buffers serve every frame; the buffers grow with the largest
// list seen and never shrink, so a steady frame allocates nothing.
class WebGlBackend : public RenderBackend {
  public:
    // The WebGL 2 context must be current (see CreateContext). When something cannot be set up the
    // reason is logged, ok() is false and every call does nothing.
    WebGlBackend();
    ~WebGlBackend() override;  // deletes every texture and buffer it made
    WebGlBackend(const WebGlBackend&) = delete;
    WebGlBackend& operator=(const WebGlBackend&) = delete;

    struct ContextOptions {
        // Keeps the picture after it is shown, so a test can read it back at any time; it costs
        // a copy a frame, so the game leaves it off.
        bool preserveDrawingBuffer = false;
    };
    // Makes a WebGL 2 context on the canvas matching the CSS selector `canvas` ("#canvas") and makes
    // it current: opaque like a window, no depth, stencil or multisampling. 0 when the browser
    // has no WebGL 2, logged.
    static intptr_t CreateContext(const char* canvas, const ContextOptions& options);

    bool ok() const { return program_ != 0; }

    // Lets the backend live through the browser taking its context away (a phone short of GPU
    // memory, a driver reset) on the canvas matching `canvas`: while the context is lost nothing is
    // drawn; when it comes back the program and buffers are built again and every texture is
    // uploaded anew under the same id, from a copy of its pixels that the backend keeps from now on
    // (so call it before making textures). Without it a lost context stays lost.
    void SurviveContextLoss(const char* canvas);
    bool contextLost() const { return lost_; }
    int contextRestores() const { return restores_; }

    // The size of the drawing buffer in pixels (the canvas's width and height attributes), which
    // draw lists are in; Render draws over all of it. It starts as the canvas's size when the
    // backend is made: the page calls this whenever it resizes the canvas.
    void SetDrawableSize(int width, int height);
    int drawableWidth() const { return width_; }
    int drawableHeight() const { return height_; }

    TextureId CreateTexture(int width, int height, const uint32_t* argb) override;
    void DestroyTexture(TextureId texture) override;
    void Render(const DrawList& list, Rgba8 clear) override;

    std::size_t textureCount() const;
    // How often the vertex and index buffers were (re)allocated, and their sizes in bytes.
    struct BufferStats {
        int vertexAllocations = 0, indexAllocations = 0;
        std::size_t vertexBytes = 0, indexBytes = 0;
    };
    const BufferStats& bufferStats() const { return buffers_; }

  private:
    struct Slot {
        unsigned name = 0;  // 0 while the context is lost
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;  // kept only to survive a context loss
        bool used = false;
    };

    // The program, the vertex array with its buffers, and the white texture; false when the
    // program cannot be built.
    bool SetUp();
    bool BuildProgram();
    void BuildVertexArray();
    static int OnContextLost(int, const void*, void* backend);
    static int OnContextRestored(int, const void*, void* backend);
    void Restore();
    unsigned Find(TextureId texture) const;  // the white texture for none or an unknown one
    void Upload(unsigned target, unsigned buffer, std::size_t& capacity, int& allocations, const void* data,
                std::size_t bytes);

    unsigned program_ = 0;
    int scaleLocation_ = -1;
    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    unsigned white_ = 0;
    int largestTexture_ = 0;
    int width_ = 1, height_ = 1;
    BufferStats buffers_;
    std::vector<Slot> textures_;  // slot i holds TextureId i + 1
    std::vector<TextureId> free_;
    std::string canvas_;  // the canvas watched for context loss; empty when none
    bool keepPixels_ = false;
    bool lost_ = false;
    int restores_ = 0;
    std::vector<uint8_t> rgba_;  // conversion room for CreateTexture, kept for the next one
};

}  // namespace tk

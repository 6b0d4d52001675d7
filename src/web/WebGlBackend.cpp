/*
 * Turns draw lists into WebGL 2 calls on the current context and owns the GL objects that takes.
 * Callers know textures by ids that index a slot table, so the GL name behind an id can change
 * without them noticing. Render clears, uploads the whole list into two shared buffers, then
 * issues a draw per command, changing clip and texture only where they differ. Once context loss
 * is watched, the loss handler sets a flag that stops GL work, and the restore handler rebuilds
 * the program, buffers and textures from kept pixels. A context must be current before
 * construction, and watching must begin before textures are made.
 */
#include "web/WebGlBackend.h"

#include <GLES3/gl3.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "platform/Log.h"

namespace tk {

namespace {

// Positions arrive in drawing-buffer pixels, y down; uScale is (2 / width, 2 / height).
constexpr const char* kVertexShader = R"(#version 300 es
uniform vec2 uScale;
in vec2 aPosition;
in vec4 aColor;
in vec2 aUv;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = vec4(aPosition.x * uScale.x - 1.0, 1.0 - aPosition.y * uScale.y, 0.0, 1.0);
}
)";

// highp: texture coordinates into a large text atlas need more than mediump's 10 bits.
constexpr const char* kFragmentShader = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
in vec4 vColor;
in vec2 vUv;
out vec4 outColor;
void main() {
    outColor = texture(uTexture, vUv) * vColor;
}
)";

// These indices are tied to the shader's names before linking and used again to describe the
// vertex layout, so neither side has to ask GL for locations.
enum Attribute : GLuint { kPosition = 0, kColor = 1, kUv = 2 };

// GL's reported length counts the closing NUL. At least one byte is allocated, so a length of 0
// still gives a valid buffer and ends as an empty string.
std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<std::size_t>(std::max(length, 1)), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    // Cuts at the first NUL: a 12-character message is reported as length 13 and comes back as 12
    // characters.
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    return text;
}

// Returns 0 on failure, with the shader already deleted, so the caller only has to clean up names
// that are not 0.
GLuint CompileShader(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    if (shader == 0) return 0;
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        Log::Write(std::string("webgl: cannot compile the ") +
                   (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + InfoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Linear filtering and clamped edges, as the window's textures (scale quality 1) are drawn.
GLuint NewTexture(int width, int height, const uint8_t* rgba) {
    // The new texture stays bound to the active unit on return, so Render cannot assume which
    // texture is bound when it starts.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    if (texture == 0) return 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return texture;
}

}  // namespace

// The handle is returned but not stored: the constructor picks up whichever context is current,
// and the destructor leaves the context itself alone.
intptr_t WebGlBackend::CreateContext(const char* canvas, const ContextOptions& options) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // Opaque like a window: what is drawn is what shows, whatever the page behind the canvas.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.preserveDrawingBuffer = options.preserveDrawingBuffer ? EM_TRUE : EM_FALSE;
    attributes.failIfMajorPerformanceCaveat = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(canvas, &attributes);
    // Emscripten reports errors as zero or negative handles, so only a positive one is a context.
    if (context <= 0) {
        Log::Write(std::string("webgl: this browser gives no WebGL 2 context on ") + canvas);
        return 0;
    }
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        Log::Write("webgl: cannot make the WebGL 2 context current");
        // A context that cannot be made current is destroyed here, since the caller gets only 0
        // and could not release it.
        emscripten_webgl_destroy_context(context);
        return 0;
    }
    return static_cast<intptr_t>(context);
}

// Either early exit, here or inside SetUp, leaves program_ at 0, which is what ok() tests.
WebGlBackend::WebGlBackend() {
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_get_current_context();
    if (context <= 0) {
        Log::Write("webgl: no current context; nothing will be drawn");
        return;
    }
    int width = 0, height = 0;
    emscripten_webgl_get_drawing_buffer_size(context, &width, &height);
    SetDrawableSize(width, height);
    SetUp();
}

WebGlBackend::~WebGlBackend() {
    // The handlers were registered with `this`, so they are removed first, even when there is
    // nothing else to release; a later event would otherwise reach a dead object.
    if (!canvas_.empty()) {
        emscripten_set_webglcontextlost_callback(canvas_.c_str(), nullptr, EM_TRUE, nullptr);
        emscripten_set_webglcontextrestored_callback(canvas_.c_str(), nullptr, EM_TRUE, nullptr);
    }
    // After a loss the names refer to objects that went with the context, so they are not deleted.
    if (!ok() || lost_) return;
    for (const Slot& slot : textures_)
        if (slot.name != 0) glDeleteTextures(1, &slot.name);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteProgram(program_);
}

// Runs at construction and again after each restore. Clearing program_ first makes ok() false if
// the rebuild fails, instead of leaving the lost program's name in place.
bool WebGlBackend::SetUp() {
    program_ = 0;
    if (!BuildProgram()) return false;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largestTexture_);
    BuildVertexArray();
    // Untextured commands sample this, so one program serves both kinds.
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = NewTexture(1, 1, white);
    return true;
}

void WebGlBackend::BuildVertexArray() {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    // The new buffers have no storage yet. Zero capacities make the next Upload allocate, while
    // the allocation counters keep running across restores.
    buffers_.vertexBytes = buffers_.indexBytes = 0;
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(DrawVertex));
    glEnableVertexAttribArray(kPosition);
    // GL records the buffer bound to GL_ARRAY_BUFFER at this call, so the vertex buffer must be
    // bound before the attributes are described.
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(DrawVertex, position)));
    // Colour bytes in r, g, b, a order: normalised to 0..1 on the way in.
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(DrawVertex, color)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(DrawVertex, uv)));
    // The element buffer belongs to the vertex array, so it is bound once here.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    // Unbound so that a later element buffer binding elsewhere cannot change this vertex array.
    glBindVertexArray(0);
}

void WebGlBackend::SurviveContextLoss(const char* canvas) {
    if (!canvas || !*canvas) return;
    // The selector is copied because the destructor needs the same one to remove the handlers.
    canvas_ = canvas;
    keepPixels_ = true;
    // Returning true from the loss handler stops the browser's default, which is to never give
    // the context back.
    emscripten_set_webglcontextlost_callback(canvas_.c_str(), this, EM_TRUE, &OnContextLost);
    emscripten_set_webglcontextrestored_callback(canvas_.c_str(), this, EM_TRUE, &OnContextRestored);
}

int WebGlBackend::OnContextLost(int, const void*, void* backend) {
    auto* self = static_cast<WebGlBackend*>(backend);
    // Only the flag changes: program_ keeps its value, so ok() stays true during a loss and
    // CreateTexture still hands out ids.
    self->lost_ = true;
    Log::Write("webgl: the browser took the context away; drawing stops until it comes back");
    return EM_TRUE;
}

int WebGlBackend::OnContextRestored(int, const void*, void* backend) {
    static_cast<WebGlBackend*>(backend)->Restore();
    return EM_TRUE;
}

void WebGlBackend::Restore() {
    // Every object of the lost context is gone with it: nothing to delete, everything to make.
    lost_ = false;
    ++restores_;
    // Old names are cleared before SetUp, so if that fails no slot still holds a name from the
    // lost context.
    for (Slot& slot : textures_) slot.name = 0;
    if (!SetUp()) return;
    for (Slot& slot : textures_) {
        // Free slots are skipped; the others keep their index, and with it the id callers hold.
        if (!slot.used) continue;
        slot.name = NewTexture(slot.width, slot.height, slot.rgba.data());
    }
    Log::Write("webgl: the context is back; " + std::to_string(textureCount()) + " textures uploaded again");
}

bool WebGlBackend::BuildProgram() {
    const GLuint vertex = CompileShader(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, kFragmentShader);
    // Both shaders are compiled before the check, so one may exist when the other failed, and both
    // logs are written if both fail.
    if (vertex == 0 || fragment == 0) {
        if (vertex != 0) glDeleteShader(vertex);
        if (fragment != 0) glDeleteShader(fragment);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Attribute bindings take effect at link time, so they must come before glLinkProgram.
    glBindAttribLocation(program, kPosition, "aPosition");
    glBindAttribLocation(program, kColor, "aColor");
    glBindAttribLocation(program, kUv, "aUv");
    glLinkProgram(program);
    // The program keeps attached shaders alive; deleting them now means they go when the program
    // does.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        Log::Write("webgl: cannot link the shader program: " + InfoLog(program, true));
        glDeleteProgram(program);
        return false;
    }
    // Set only after a successful link, so ok() never reports a half-built program.
    program_ = program;
    scaleLocation_ = glGetUniformLocation(program_, "uScale");
    // glUniform1i writes to the program in use. The sampler stays on unit 0, the unit Render
    // activates, so it is set once per program.
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);
    glUseProgram(0);
    return true;
}

void WebGlBackend::SetDrawableSize(int width, int height) {
    // At least 1 a side, because Render divides by both.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

// Converts to GL's byte order, uploads unless the context is lost, then files the result in a free
// or new slot. Bad arguments, an oversized texture or a failed upload return kNoTexture and leave
// the slot table unchanged.
TextureId WebGlBackend::CreateTexture(int width, int height, const uint32_t* argb) {
    if (!ok() || width <= 0 || height <= 0 || !argb) return kNoTexture;
    if (width > largestTexture_ || height > largestTexture_) {
        Log::Write("webgl: cannot create a texture of " + std::to_string(width) + " x " +
                   std::to_string(height) + " (at most " + std::to_string(largestTexture_) + " a side)");
        return kNoTexture;
    }
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Grows only, so it may be longer than this texture needs; the code below uses just the first
    // count * 4 bytes.
    if (rgba_.size() < count * 4) rgba_.resize(count * 4);
    uint8_t* out = rgba_.data();
    for (std::size_t i = 0; i < count; ++i, out += 4) {
        const uint32_t p = argb[i];
        // Shifts work on the value, not on memory order: 0x80FF4020 becomes the bytes 255, 64, 32,
        // 128 for r, g, b, a.
        out[0] = static_cast<uint8_t>(p >> 16);
        out[1] = static_cast<uint8_t>(p >> 8);
        out[2] = static_cast<uint8_t>(p);
        out[3] = static_cast<uint8_t>(p >> 24);
    }
    // No glGetError here: in a browser it waits for the GPU, and texts are made many times a
    // second. The size is checked above; what else fails is a lost context, where the copy kept
    // makes the texture when the context returns.
    Slot slot;
    slot.used = true;
    slot.width = width;
    slot.height = height;
    if (!lost_) {
        slot.name = NewTexture(width, height, rgba_.data());
        if (slot.name == 0) {
            Log::Write("webgl: cannot create a texture of " + std::to_string(width) + " x " +
                       std::to_string(height));
            return kNoTexture;
        }
    }
    if (keepPixels_) slot.rgba.assign(rgba_.begin(), rgba_.begin() + static_cast<std::ptrdiff_t>(count * 4));
    // The most recently freed id is reused first, so an id is unique only among live textures: a
    // caller must drop it once destroyed.
    if (!free_.empty()) {
        const TextureId id = free_.back();
        free_.pop_back();
        textures_[id - 1] = std::move(slot);
        return id;
    }
    textures_.push_back(std::move(slot));
    // The size after the push is the index plus one, so the first texture, in slot 0, gets id 1.
    return static_cast<TextureId>(textures_.size());
}

void WebGlBackend::DestroyTexture(TextureId id) {
    // The `used` test makes a second destroy harmless; without it the id would enter free_ twice
    // and be given to two textures.
    if (id == kNoTexture || id > textures_.size() || !textures_[id - 1].used) return;
    Slot& slot = textures_[id - 1];
    if (slot.name != 0 && !lost_) glDeleteTextures(1, &slot.name);
    // Resetting the slot also releases its kept pixels and makes Find answer with white for this
    // id.
    slot = Slot{};
    free_.push_back(id);
}

GLuint WebGlBackend::Find(TextureId id) const {
    if (id == kNoTexture || id > textures_.size() || textures_[id - 1].name == 0) return white_;
    return textures_[id - 1].name;
}

std::size_t WebGlBackend::textureCount() const {
    // Counts ids in use, including textures that have no GL name while the context is lost.
    return textures_.size() - free_.size();
}

// `capacity` and `allocations` are the caller's entries in buffers_, updated in place. For the
// index buffer the vertex array must already be bound, since the binding is recorded there.
void WebGlBackend::Upload(GLenum target, GLuint buffer, std::size_t& capacity, int& allocations,
                          const void* data, std::size_t bytes) {
    glBindBuffer(target, buffer);
    if (bytes > capacity) {
        // Half as much again as asked, so a list that creeps up a little each frame does not
        // reallocate each frame.
        capacity = bytes + bytes / 2;
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
        ++allocations;
    }
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

void WebGlBackend::Render(const DrawList& list, Rgba8 clear) {
    if (!ok() || lost_) return;
    glViewport(0, 0, width_, height_);
    // The scissor test also limits glClear, so it must be off for the clear to cover the whole
    // buffer.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    const auto& vertices = list.vertices();
    const auto& indices = list.indices();
    // Tested after the clear, so an empty list still shows the clear colour.
    if (vertices.empty() || indices.empty()) return;

    glUseProgram(program_);
    // At a width of 800 the x scale is 0.0025, so the shader maps x = 0 to -1 and x = 800 to 1. It
    // is set each frame because the drawable size may have changed.
    glUniform2f(scaleLocation_, 2.0f / static_cast<float>(width_), 2.0f / static_cast<float>(height_));
    // SDL_BLENDMODE_BLEND: straight alpha for colour; alpha becomes src + dst * (1 - src).
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Drawing at alpha 0.5 over an opaque pixel keeps it opaque: 0.5 + 1 * 0.5 = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);  // the world's fans come in either winding
    glActiveTexture(GL_TEXTURE0);

    glBindVertexArray(vertexArray_);
    Upload(GL_ARRAY_BUFFER, vertexBuffer_, buffers_.vertexBytes, buffers_.vertexAllocations, vertices.data(),
           vertices.size() * sizeof(DrawVertex));
    Upload(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_, buffers_.indexBytes, buffers_.indexAllocations,
           indices.data(), indices.size() * sizeof(uint32_t));

    ClipRect current;
    // `current` and `bound` track what GL was last told, so runs of commands with the same clip
    // and texture cost no state changes. Starting from 0 makes the first command bind its texture.
    GLuint bound = 0;
    for (const DrawCommand& command : list.commands()) {
        // Also keeps the unsigned subtraction below from wrapping. A command reaching past the end
        // is cut short: first index 90 and count 30 in a list of 100 draws 10.
        if (command.indexCount == 0 || command.firstIndex >= indices.size()) continue;
        const auto count = static_cast<GLsizei>(
            std::min<std::size_t>(command.indexCount, indices.size() - command.firstIndex));
        if (!(command.clip == current)) {
            current = command.clip;
            if (current.enabled()) {
                glEnable(GL_SCISSOR_TEST);
                // GL counts rows from the bottom.
                glScissor(current.x, height_ - (current.y + current.h), current.w, current.h);
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
        }
        const GLuint texture = Find(command.texture);
        // Commands without a texture resolve to the white one, so switching between textured and
        // plain triangles is just another bind.
        if (texture != bound) {
            glBindTexture(GL_TEXTURE_2D, texture);
            bound = texture;
        }
        glDrawElements(
            GL_TRIANGLES, count, GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<uintptr_t>(command.firstIndex) * sizeof(uint32_t)));
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

}  // namespace tk

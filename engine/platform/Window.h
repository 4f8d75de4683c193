#pragma once
// The game's window with its OpenGL ES 3.0 context. Creating one makes the context
// current on the calling thread; everything that draws runs on that thread.
#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace eng {

struct WindowOptions {
    std::string title = "Truck";
    int width = 1280;  // points
    int height = 720;
    bool resizable = true;
    bool highDpi = true;  // a drawable in device pixels on high-density screens
    bool vsync = true;
    bool fullscreen = false;  // desktop-sized borderless
    bool hidden = false;
};

class Window {
public:
    // Null with `error` set when there is no display or no OpenGL ES 3.0 context.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void SetFullscreen(bool on);
    bool fullscreen() const;
    void SetVsync(bool on);
    void SetTitle(const std::string& title);

    glm::ivec2 size() const;          // points
    glm::ivec2 drawableSize() const;  // pixels
    // Drawable pixels per window point (1 unless the screen is high-density).
    float pixelScale() const;

    // Shows the frame drawn since the last swap; the back buffer is undefined afterwards.
    void Swap();
    uint64_t swapCount() const { return swapCount_; }

    // Frees the context and the window now; the object stays but draws nothing more.
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    SDL_Window* sdlWindow() const { return window_; }
    // What the platform gave us, for logs and bug reports.
    const std::string& videoDriver() const { return videoDriver_; }
    const std::string& glRenderer() const { return glRenderer_; }
    const std::string& glVersion() const { return glVersion_; }

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    uint64_t swapCount_ = 0;
    std::string videoDriver_;
    std::string glRenderer_;
    std::string glVersion_;
};

}  // namespace eng

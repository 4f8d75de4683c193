/*
 * Opens an SDL window with an OpenGL ES 3.0 context and wraps the calls made on it afterwards.
 * Create works in a fixed order, display check, video subsystem, attributes, window, context,
 * version check, and each failure undoes the steps already taken before returning null with a
 * message. A non-null window_ marks the object as open and as owing one release of the video
 * subsystem. Close clears it, after which the setters and Swap do nothing and the sizes read as
 * zero.
 */
#include "engine/platform/Window.h"

#include <GLES3/gl3.h>
#include <SDL.h>

namespace eng {

namespace {

// SDL's error text can be empty, and the fallback keeps messages from ending in blank brackets.
std::string SdlError() {
    const char* e = SDL_GetError();
    return e && *e ? e : "no details";
}

// glGetString returns null on an error, such as having no current context, and a std::string must
// not be built from null.
std::string GlString(GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? reinterpret_cast<const char*>(s) : "";
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string& error) {
    if (options.width <= 0 || options.height <= 0) {
        error = "cannot open a window of " + std::to_string(options.width) + "x" + std::to_string(options.height) +
                " points: width and height must be positive";
        return nullptr;
    }
    // Without a display server SDL falls back to drivers that show nothing (and the
    // Wayland client complains on the way): say so instead, unless a driver was asked for.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // A variable that is set but empty counts as not asked for.
    const bool askedForDriver = asked && *asked;
#if defined(__linux__) && !defined(__ANDROID__)
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    if (!askedForDriver && !(x11 && *x11) && !(wayland && *wayland)) {
        error = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
        return nullptr;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = "cannot open a window: no display available (" + SdlError() +
                "). Set DISPLAY, run under Xvfb, or run headless.";
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    w->videoDriver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!askedForDriver && (w->videoDriver_ == "offscreen" || w->videoDriver_ == "dummy")) {
        error = "no display (only the invisible \"" + w->videoDriver_ + "\" video driver is available)";
        // window_ is still null here, so the destructor's Close returns early and the subsystem
        // has to be released by hand. The same holds when SDL_CreateWindow fails.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }

    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both; the reset drops values left by earlier code.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
    if (!w->window_) {
        error = "cannot open a window on video driver \"" + w->videoDriver_ + "\": " + SdlError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = "no OpenGL ES 3.0 context on video driver \"" + w->videoDriver_ + "\": " + SdlError();
        // From here on window_ is set, so Close does the whole clean-up, and it copes with a
        // context that is still null.
        w->Close();
        return nullptr;
    }
    int major = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    w->glVersion_ = GlString(GL_VERSION);
    w->glRenderer_ = GlString(GL_RENDERER);
    // The attribute alone does not prove the context is ES, so the version text must also start
    // with "OpenGL ES ": "OpenGL ES 3.2" passes, a desktop "4.6.0" does not.
    if (major < 3 || w->glVersion_.rfind("OpenGL ES ", 0) != 0) {
        error = "no OpenGL ES 3.0 context: the driver gave \"" + w->glVersion_ + "\"";
        w->Close();
        return nullptr;
    }
    // The swap interval belongs to the current context, so this has to follow its creation.
    w->SetVsync(options.vsync);
    return w;
}

Window::~Window() { Close(); }

void Window::Close() {
    // Makes a second call harmless, so an explicit Close followed by the destructor releases the
    // subsystem once.
    if (!window_) return;
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::SetFullscreen(bool on) {
    if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::fullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::SetVsync(bool on) {
    if (window_) SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void Window::SetTitle(const std::string& title) {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

glm::ivec2 Window::size() const {
    glm::ivec2 s{0, 0};
    if (window_) SDL_GetWindowSize(window_, &s.x, &s.y);
    return s;
}

glm::ivec2 Window::drawableSize() const {
    glm::ivec2 s{0, 0};
    if (window_) SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
    return s;
}

float Window::pixelScale() const {
    const glm::ivec2 points = size();
    // A drawable 2560 wide in a window of 1280 points gives 2. A closed window has width 0 and
    // gives 1, which avoids dividing by zero.
    return points.x > 0 ? static_cast<float>(drawableSize().x) / static_cast<float>(points.x) : 1.0f;
}

void Window::Swap() {
    if (!window_) return;
    SDL_GL_SwapWindow(window_);
    ++swapCount_;
}

}  // namespace eng

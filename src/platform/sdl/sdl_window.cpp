/*
 * Wraps an SDL window, its renderer and a streaming texture. Any thread may hand in a frame
 * through presentFrame, which copies it top-down under m_frameMutex, marks it changed and pushes
 * the wake event. On the main thread, uploadPendingFrame moves a changed frame into the texture,
 * and render clears the window to black, stretches the texture into the picture rectangle and
 * draws the overlay on top. m_needsRender collects the reasons for a redraw (new frame, expose,
 * resize, show, box changes), and renderIfNeeded draws only for those reasons or while the overlay
 * is active.
 */
#include "platform/sdl/sdl_window.h"

#include <algorithm>
#include <cstdio>

#include "platform/program_icon.h"

namespace qeli::platform {

namespace {

Uint32 windowFlags(bool sizable) {
    // Windows start hidden and appear only through show.
    return SDL_WINDOW_HIDDEN | (sizable ? SDL_WINDOW_RESIZABLE : 0);
}

constexpr int kIconSize = 64;

// The game window and a box's own window wear the program's icon.
void setProgramIcon(SDL_Window* window) {
    IconPicture icon = programIcon(kIconSize);
    // The surface borrows the icon's pixels: the pitch is 4 bytes per 32-bit pixel, and `icon`
    // must outlive the surface. SDL_SetWindowIcon keeps its own copy, so the surface is freed
    // right away.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), icon.size, icon.size, 32, icon.size * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::create(const WindowPlacement& placement, uint32_t wakeEvent) {
    // The constructor is private, so create is the only way to get a window.
    std::unique_ptr<SdlWindow> self(new SdlWindow());
    self->m_wakeEvent = wakeEvent;
    // Smooth scaling of the picture, as the original's halftone stretch.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    self->m_window = SDL_CreateWindow(placement.title.c_str(), placement.x, placement.y, placement.clientWidth,
                                      placement.clientHeight, windowFlags(placement.sizable));
    if (!self->m_window) {
        std::fprintf(stderr, "qeli: cannot create the game window: %s\n", SDL_GetError());
        // When `self` goes out of scope here, the destructor frees what was made so far.
        return nullptr;
    }
    setProgramIcon(self->m_window);
    self->m_renderer = SDL_CreateRenderer(self->m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // If no accelerated renderer with vsync can be made, a software renderer is tried.
    if (!self->m_renderer) self->m_renderer = SDL_CreateRenderer(self->m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!self->m_renderer) {
        std::fprintf(stderr, "qeli: cannot draw into the game window: %s\n", SDL_GetError());
        return nullptr;
    }
    self->m_overlay = std::make_unique<SdlOverlay>();
    if (!self->m_overlay->start(self->m_window, self->m_renderer))
        std::fprintf(stderr, "qeli: the popup menu cannot be drawn in this window\n");
    return self;
}

SdlWindow::~SdlWindow() {
    // The overlay's objects belong to the renderer: they go first.
    m_overlay.reset();
    if (m_texture) SDL_DestroyTexture(m_texture);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
}

void SdlWindow::show(bool show) {
    if (show) {
        SDL_ShowWindow(m_window);
        // Raising the window also asks for keyboard focus.
        SDL_RaiseWindow(m_window);
    } else {
        SDL_HideWindow(m_window);
    }
    m_needsRender = true;
}

void SdlWindow::place(const WindowPlacement& placement) {
    // Full screen is left first so the new size and position apply to a normal window.
    if (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) SDL_SetWindowFullscreen(m_window, 0);
    SDL_SetWindowResizable(m_window, placement.sizable ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowSize(m_window, placement.clientWidth, placement.clientHeight);
    SDL_SetWindowPosition(m_window, placement.x, placement.y);
    m_needsRender = true;
}

bool SdlWindow::setFullScreen(bool fullScreen) {
    // FULLSCREEN_DESKTOP keeps the desktop's display mode and covers it with the window.
    if (SDL_SetWindowFullscreen(m_window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        std::fprintf(stderr, "qeli: cannot switch full screen: %s\n", SDL_GetError());
        return false;
    }
    m_needsRender = true;
    return true;
}

ClientSize SdlWindow::clientSize() const {
    ClientSize size;
    SDL_GetWindowSize(m_window, &size.width, &size.height);
    return size;
}

void SdlWindow::setTitle(const std::string& title) { SDL_SetWindowTitle(m_window, title.c_str()); }

void SdlWindow::presentFrame(FrameView frame, PictureRect where) {
    // An empty or missing frame leaves the previous picture in place.
    if (!frame.bottomRow || frame.width <= 0 || frame.height <= 0) return;
    {
        // The buffer is reused from frame to frame; rows are turned top-down for the texture.
        std::lock_guard lock(m_frameMutex);
        m_frame.width = frame.width;
        m_frame.height = frame.height;
        m_frame.pixels.resize(size_t(frame.width) * size_t(frame.height));
        for (int y = 0; y < frame.height; ++y) {
            // The source rows run bottom-up. For example, with height 3, destination row 0 takes
            // source row 2.
            const uint32_t* row = frame.bottomRow + size_t(frame.height - 1 - y) * size_t(frame.width);
            std::copy(row, row + frame.width, m_frame.pixels.begin() + ptrdiff_t(y) * frame.width);
        }
        m_where = where;
        m_frameChanged = true;
    }
    SDL_Event event{};
    event.type = m_wakeEvent;
    // Pushed after the lock is released; it wakes the main thread so it can upload and draw the
    // frame.
    SDL_PushEvent(&event);
}

void SdlWindow::setPictureRect(PictureRect where) {
    std::lock_guard lock(m_frameMutex);
    // No wake event is pushed, so the new rectangle shows on the next draw.
    m_where = where;
    m_needsRender = true;
}

Picture SdlWindow::lastFrame() const {
    std::lock_guard lock(m_frameMutex);
    return m_frame;
}

bool SdlWindow::handleEvent(const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT) {
        switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: m_needsRender = true; break;
        case SDL_WINDOWEVENT_CLOSE:
            // Closing a box's window answers the box the way closing it would. Closes for other
            // windows only pass on to the overlay.
            if (event.window.windowID == id()) m_overlay->closeBox();
            break;
        default: break;
        }
    }
    return m_overlay->handleEvent(event);
}

void SdlWindow::uploadPendingFrame() {
    std::lock_guard lock(m_frameMutex);
    if (!m_frameChanged) return;
    m_frameChanged = false;
    m_needsRender = true;
    // A frame that was marked changed with no pixels still causes a redraw, but nothing is
    // uploaded.
    if (m_frame.pixels.empty()) return;
    // The texture is made again only when the frame size changes. If creation fails, m_texture
    // stays null and the next upload tries again.
    if (!m_texture || m_textureWidth != m_frame.width || m_textureHeight != m_frame.height) {
        if (m_texture) SDL_DestroyTexture(m_texture);
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                      m_frame.width, m_frame.height);
        m_textureWidth = m_frame.width;
        m_textureHeight = m_frame.height;
    }
    // RGB888 is 32 bits per pixel, so the pitch is width × 4.
    if (m_texture) SDL_UpdateTexture(m_texture, nullptr, m_frame.pixels.data(), m_frame.width * 4);
}

void SdlWindow::render() {
    // The black clear shows as the border around the picture rectangle.
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    if (m_texture) {
        PictureRect where;
        {
            std::lock_guard lock(m_frameMutex);
            where = m_where;
        }
        SDL_Rect target{where.x, where.y, where.width, where.height};
        SDL_RenderCopy(m_renderer, m_texture, nullptr, &target);
    }
    // Drawn last so the menu and boxes cover the picture.
    m_overlay->draw();
}

void SdlWindow::renderIfNeeded() {
    uploadPendingFrame();
    // An active overlay redraws on every call, even when nothing else changed.
    if (!m_needsRender && !m_overlay->active()) return;
    m_needsRender = false;
    render();
    SDL_RenderPresent(m_renderer);
}

Picture SdlWindow::readPixels() {
    uploadPendingFrame();
    // Read back before presenting, while the renderer's target still holds this picture.
    render();
    Picture picture;
    SDL_GetRendererOutputSize(m_renderer, &picture.width, &picture.height);
    picture.pixels.resize(size_t(picture.width) * size_t(picture.height));
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGB888, picture.pixels.data(), picture.width * 4) != 0)
        return {};
    SDL_RenderPresent(m_renderer);
    // Clears the unused top byte so only the colour bits remain.
    for (uint32_t& p : picture.pixels) p &= 0x00FFFFFF;
    return picture;
}

void SdlWindow::showBox(const MessageBoxRequest& request, bool alone) {
    if (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(m_window);
    if (request.topmost) SDL_RaiseWindow(m_window);
    m_overlay->showBox(request, alone);
    m_needsRender = true;
}

std::optional<BoxAnswer> SdlWindow::takeBoxAnswer() {
    std::optional<BoxAnswer> answer = m_overlay->takeBoxAnswer();
    // The picture under the box is shown again.
    if (answer) m_needsRender = true;
    return answer;
}

void SdlWindow::fitToBox() {
    std::optional<ClientSize> box = m_overlay->boxSize();
    ClientSize now = clientSize();
    // Does nothing until the box has a positive size, and once the window already matches it.
    // Without the second check, every call would centre the window again.
    if (!box || box->width <= 0 || box->height <= 0 || (box->width == now.width && box->height == now.height)) return;
    SDL_SetWindowSize(m_window, box->width, box->height);
    SDL_SetWindowPosition(m_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    m_needsRender = true;
}

void SdlWindow::renderNow() {
    uploadPendingFrame();
    m_needsRender = false;
    render();
    SDL_RenderPresent(m_renderer);
}

std::pair<int, int> SdlWindow::clientPointOf(int x, int y) const {
    std::lock_guard lock(m_frameMutex);
    // Maps through the size of the last presented frame. With no frame yet, the point stays as it
    // is.
    return gameToClientPoint(x, y, m_frame.width, m_frame.height, m_where);
}

}  // namespace qeli::platform

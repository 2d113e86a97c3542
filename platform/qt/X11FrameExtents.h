#pragma once

#include <QMargins>

#include <optional>

class QWidget;

// Asks an X11 window manager which frame it will draw around the window, before the window is
// mapped (_NET_REQUEST_FRAME_EXTENTS), in device pixels. Nothing elsewhere, or where the window
// manager does not offer the request or does not answer in time.
std::optional<QMargins> FrameExtentsBeforeMapping(QWidget& window);

// Whether the web view draws through the GPU or in software, from what the machine offers.
#pragma once

#include <optional>
#include <string>

namespace penwick {

enum class Rendering { Accelerated, Software };

struct RenderingEnvironment {
  // PENWICK_HARDWARE_ACCELERATION: "always" or "never"; anything else is refused.
  std::optional<std::string> override_value;
  bool has_gpu_render_node = false;   // a DRM render node (/dev/dri/renderD*)
  bool software_gl_forced = false;    // LIBGL_ALWAYS_SOFTWARE asks Mesa for its software renderer
  bool display_composited = false;    // a compositor keeps the window's pixels
};

struct RenderingChoice {
  Rendering rendering = Rendering::Software;
  std::string warning;  // a refused override, for standard error; empty otherwise
};

// Without a GPU, WebKit's accelerated drawing runs on Mesa's software rasterizer, the largest
// CPU and memory cost of the app; without a compositor it also leaves the areas that a menu or
// a dialog covered unpainted until the page draws again. Either way the view draws in software.
RenderingChoice choose_rendering(const RenderingEnvironment &environment);

} // namespace penwick

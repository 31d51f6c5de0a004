/*
 * A valid override decides alone, with no warning; an invalid one is reported and detection
 * decides. Acceleration needs a render node, no forced software GL and a compositor, so a GPU
 * under LIBGL_ALWAYS_SOFTWARE still draws in software.
 */
#include "startup/rendering_policy.h"

namespace penwick {

RenderingChoice choose_rendering(const RenderingEnvironment &environment) {
  RenderingChoice choice;
  if (environment.override_value) {
    if (*environment.override_value == "always") return {Rendering::Accelerated, {}};
    if (*environment.override_value == "never") return {Rendering::Software, {}};
    choice.warning = "PENWICK_HARDWARE_ACCELERATION must be \"always\" or \"never\", not \"" +
                     *environment.override_value + "\"; ignored";
  }
  const bool usable_gpu = environment.has_gpu_render_node && !environment.software_gl_forced;
  choice.rendering = usable_gpu && environment.display_composited ? Rendering::Accelerated
                                                                   : Rendering::Software;
  return choice;
}

} // namespace penwick

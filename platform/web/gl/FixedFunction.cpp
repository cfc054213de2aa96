#include "platform/web/gl/FixedFunction.h"

#include <emscripten/html5_webgl.h>

namespace webgl {

FixedFunction& FixedFunction::Current() {
  static FixedFunction state;
  const int context = static_cast<int>(emscripten_webgl_get_current_context());
  if (state.context != context) {
    // A new context starts with OpenGL's initial state and none of the old
    // one's objects.
    state = FixedFunction{};
    state.context = context;
  }
  return state;
}

void FixedFunction::AddVertex(float x, float y, float z) {
  quad.push_back({modelView.back().Transform(x, y, z), s, t, color});
  if (quad.size() < 4) return;
  // A quad is the two triangles that share its first and third corners.
  const EyeVertex corners[6] = {quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]};
  triangles.insert(triangles.end(), corners, corners + 6);
  quad.clear();
}

}  // namespace webgl

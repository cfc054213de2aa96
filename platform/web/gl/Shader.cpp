// The one program that stands in for the fixed-function pipeline the
// program uses: positions already in eye space, the projection applied
// here; texels modulated by the colour (an alpha texture keeps the colour's
// RGB, as desktop GL's alpha textures do); the two user clip planes tested
// per fragment in eye space, which keeps the same pixels a clipped polygon
// covers.
#include <webgl/webgl1.h>

#include <cstdio>

#include "platform/web/gl/FixedFunction.h"

namespace webgl {

namespace {

// The eye position is also handed on as a varying, since the fragment shader needs it for the clip
// planes. No model-view matrix appears because AddVertex has already applied it.
const char kVertexShader[] = R"(
attribute vec4 eye;
attribute vec2 texCoord;
attribute vec4 color;
uniform mat4 projection;
varying vec4 vEye;
varying vec2 vTexCoord;
varying vec4 vColor;
void main() {
  vEye = eye;
  vTexCoord = texCoord;
  vColor = color;
  gl_Position = projection * eye;
}
)";

// A point exactly on a clip plane gives zero and is kept; only negative distances are discarded.
// An alpha texture samples with black RGB in WebGL, so without the switch to white the product
// would lose the vertex colour. High precision is taken where offered, as eye-space distances can
// exceed what medium precision resolves.
const char kFragmentShader[] = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D sampler;
uniform bool textured;
uniform bool alphaTexture;
uniform bool clip0;
uniform bool clip1;
uniform vec4 plane0;
uniform vec4 plane1;
varying vec4 vEye;
varying vec2 vTexCoord;
varying vec4 vColor;
void main() {
  if (clip0 && dot(plane0, vEye) < 0.0) discard;
  if (clip1 && dot(plane1, vEye) < 0.0) discard;
  vec4 color = vColor;
  if (textured) {
    vec4 texel = texture2D(sampler, vTexCoord);
    if (alphaTexture) texel.rgb = vec3(1.0);
    color *= texel;
  }
  gl_FragColor = color;
}
)";

// Gives 0 on failure, which is never a valid shader name, after printing the log. A null length
// array tells GL that the source ends at its terminating zero.
GLuint Compile(GLenum kind, const char* source) {
  const GLuint shader = emscripten_glCreateShader(kind);
  emscripten_glShaderSource(shader, 1, &source, nullptr);
  emscripten_glCompileShader(shader);
  GLint compiled = 0;
  emscripten_glGetShaderiv(shader, 0x8B81 /* GL_COMPILE_STATUS */, &compiled);
  if (!compiled) {
    char log[512] = "";
    emscripten_glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    std::fprintf(stderr, "webgl: a shader did not compile: %s\n", log);
    emscripten_glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

// A nonzero program marks the work as done, and it is set only after a successful link, so a
// failure is tried again at the next Flush. Current resets it to 0 for a new context, where the
// old names mean nothing.
bool FixedFunction::EnsureProgram() {
  if (program != 0) return true;
  const GLuint vertex = Compile(0x8B31 /* GL_VERTEX_SHADER */, kVertexShader);
  const GLuint fragment = Compile(0x8B30 /* GL_FRAGMENT_SHADER */, kFragmentShader);
  if (!vertex || !fragment) return false;
  const GLuint made = emscripten_glCreateProgram();
  emscripten_glAttachShader(made, vertex);
  emscripten_glAttachShader(made, fragment);
  emscripten_glLinkProgram(made);
  // Attached shaders are only marked for deletion here, and go when the program itself is deleted.
  emscripten_glDeleteShader(vertex);
  emscripten_glDeleteShader(fragment);
  GLint linked = 0;
  emscripten_glGetProgramiv(made, 0x8B82 /* GL_LINK_STATUS */, &linked);
  if (!linked) {
    std::fprintf(stderr, "webgl: the fixed-function program did not link\n");
    emscripten_glDeleteProgram(made);
    return false;
  }
  program = made;
  // Linking fixes the locations, so they are looked up once here and reused by each Flush.
  uniforms.projection = emscripten_glGetUniformLocation(program, "projection");
  uniforms.textured = emscripten_glGetUniformLocation(program, "textured");
  uniforms.alphaTexture = emscripten_glGetUniformLocation(program, "alphaTexture");
  uniforms.clip0 = emscripten_glGetUniformLocation(program, "clip0");
  uniforms.clip1 = emscripten_glGetUniformLocation(program, "clip1");
  uniforms.plane0 = emscripten_glGetUniformLocation(program, "plane0");
  uniforms.plane1 = emscripten_glGetUniformLocation(program, "plane1");
  uniforms.sampler = emscripten_glGetUniformLocation(program, "sampler");
  attributes.eye = emscripten_glGetAttribLocation(program, "eye");
  attributes.texCoord = emscripten_glGetAttribLocation(program, "texCoord");
  attributes.color = emscripten_glGetAttribLocation(program, "color");
  emscripten_glGenBuffers(1, &buffer);
  return true;
}

// Draws with the state as it stands now, not as it was when the vertices came, so whoever changes
// that state must call this first. A quad still short of four corners stays in its own list and is
// not drawn.
void FixedFunction::Flush() {
  if (triangles.empty()) return;
  if (!EnsureProgram()) {
    // The vertices are dropped, or the list would grow with each frame that cannot draw.
    triangles.clear();
    return;
  }
  emscripten_glUseProgram(program);
  // The matrix is already stored by columns, and WebGL 1 accepts only GL_FALSE for the transpose
  // argument.
  emscripten_glUniformMatrix4fv(uniforms.projection, 1, GL_FALSE, projection.back().m.data());
  // A texture with no recorded format draws as plain colour. The lookup uses find so that asking
  // adds no entry, and the format is read below only once textured has ruled out the end iterator.
  const auto format = textureFormats.find(boundTexture);
  const bool textured = texturing && boundTexture != 0 && format != textureFormats.end();
  emscripten_glUniform1i(uniforms.textured, textured);
  emscripten_glUniform1i(uniforms.alphaTexture, textured && format->second == GL_ALPHA);
  // The sampler reads unit 0. No texture is bound here, so the one bound in WebGL must already
  // match boundTexture.
  emscripten_glUniform1i(uniforms.sampler, 0);
  emscripten_glUniform1i(uniforms.clip0, clipEnabled[0]);
  emscripten_glUniform1i(uniforms.clip1, clipEnabled[1]);
  emscripten_glUniform4fv(uniforms.plane0, 1, clipPlane[0].data());
  emscripten_glUniform4fv(uniforms.plane1, 1, clipPlane[1].data());

  emscripten_glBindBuffer(0x8892 /* GL_ARRAY_BUFFER */, buffer);
  // The whole store is replaced at each draw. A vertex is ten floats, 40 bytes, with the position
  // at offset 0, the texture coordinate at 16 and the colour at 24.
  emscripten_glBufferData(0x8892, static_cast<GLsizeiptr>(triangles.size() * sizeof(EyeVertex)),
                          triangles.data(), 0x88E0 /* GL_STREAM_DRAW */);
  const GLsizei stride = sizeof(EyeVertex);
  emscripten_glEnableVertexAttribArray(attributes.eye);
  emscripten_glVertexAttribPointer(attributes.eye, 4, 0x1406 /* GL_FLOAT */, GL_FALSE, stride,
                                   reinterpret_cast<const void*>(offsetof(EyeVertex, eye)));
  emscripten_glEnableVertexAttribArray(attributes.texCoord);
  emscripten_glVertexAttribPointer(attributes.texCoord, 2, 0x1406, GL_FALSE, stride,
                                   reinterpret_cast<const void*>(offsetof(EyeVertex, s)));
  emscripten_glEnableVertexAttribArray(attributes.color);
  emscripten_glVertexAttribPointer(attributes.color, 4, 0x1406, GL_FALSE, stride,
                                   reinterpret_cast<const void*>(offsetof(EyeVertex, color)));
  // The count is in vertices, not triangles: two quads make 12.
  emscripten_glDrawArrays(0x0004 /* GL_TRIANGLES */, 0, static_cast<GLsizei>(triangles.size()));
  // Clearing keeps the vector's capacity, so later batches can reuse the memory.
  triangles.clear();
}

}  // namespace webgl

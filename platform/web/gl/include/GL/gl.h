/*
 * Declares the GL types, constants and C-linkage functions that callers compile against, in place
 * of a system header. The calls work on the state of the current WebGL context, so order matters
 * as in desktop GL: the matrix mode comes before the matrix calls, and colour and texture
 * coordinate before the vertex that takes them. Some constants have the same meaning in WebGL,
 * while others, such as the matrix modes, exist only for this layer.
 */
#ifndef ZINTARA_WEB_GL_H
#define ZINTARA_WEB_GL_H
/* The OpenGL 1.1 calls the program makes, for the web build: the same names,
   types and values as desktop OpenGL, carried out over WebGL 1 by
   platform/web/gl. Only what the portable core and its GL tests call is
   here, so a new call in the core fails to compile instead of drawing
   wrongly. */

#ifdef __cplusplus
extern "C" {
#endif

/* These must stay the same types as in the WebGL headers, because some sources include both and
   C++ allows a typedef to be repeated only when it names the same type. */
typedef unsigned int GLenum;
typedef unsigned char GLboolean;
typedef unsigned int GLbitfield;
typedef void GLvoid;
typedef int GLint;
typedef int GLsizei;
typedef unsigned int GLuint;
typedef unsigned char GLubyte;
typedef float GLfloat;
typedef float GLclampf;
/* WebGL 1 takes no doubles, and the kept matrices are single precision, so values given as doubles
   lose digits on the way. */
typedef double GLdouble;
typedef double GLclampd;

#define GL_FALSE 0
#define GL_TRUE 1

/* Single bits, to be joined with OR: depth and colour together are 0x4100. */
#define GL_DEPTH_BUFFER_BIT 0x00000100
#define GL_COLOR_BUFFER_BIT 0x00004000

/* WebGL has no quads, so four corners are turned into two triangles, six vertices, before drawing. */
#define GL_QUADS 0x0007

#define GL_LEQUAL 0x0203
#define GL_SRC_ALPHA 0x0302
#define GL_ONE_MINUS_SRC_ALPHA 0x0303
#define GL_BACK 0x0405
#define GL_CW 0x0900
#define GL_CCW 0x0901

#define GL_CULL_FACE 0x0B44
/* Unlike culling, depth test, blending and scissor, this is no WebGL capability, and WebGL would
   answer it with an invalid-enum error. */
#define GL_LIGHTING 0x0B50
#define GL_DEPTH_TEST 0x0B71
#define GL_DEPTH_FUNC 0x0B74
#define GL_MATRIX_MODE 0x0BA0
#define GL_VIEWPORT 0x0BA2
/* The matrix queries have no counterpart in WebGL 1; the stacks exist only in FixedFunction, each
   starting with one identity matrix. */
#define GL_MODELVIEW_STACK_DEPTH 0x0BA3
#define GL_MODELVIEW_MATRIX 0x0BA6
#define GL_PROJECTION_MATRIX 0x0BA7
#define GL_BLEND 0x0BE2
#define GL_SCISSOR_TEST 0x0C11
#define GL_PERSPECTIVE_CORRECTION_HINT 0x0C50
#define GL_PACK_ALIGNMENT 0x0D05
#define GL_TEXTURE_2D 0x0DE1
#define GL_TEXTURE_BINDING_2D 0x8069

#define GL_NICEST 0x1102
#define GL_UNSIGNED_BYTE 0x1401
#define GL_MODELVIEW 0x1700
#define GL_PROJECTION 0x1701
#define GL_COLOR 0x1800
#define GL_ALPHA 0x1906
#define GL_RGB 0x1907
#define GL_RGBA 0x1908

#define GL_MODULATE 0x2100
#define GL_TEXTURE_ENV_MODE 0x2200
#define GL_TEXTURE_ENV 0x2300
#define GL_LINEAR 0x2601
#define GL_TEXTURE_MAG_FILTER 0x2800
#define GL_TEXTURE_MIN_FILTER 0x2801
#define GL_TEXTURE_WRAP_S 0x2802
#define GL_TEXTURE_WRAP_T 0x2803
/* WebGL 1 does not accept this wrap mode; GL_CLAMP_TO_EDGE is the nearest it has. */
#define GL_CLAMP 0x2900
#define GL_CLAMP_TO_EDGE 0x812F
/* The two values are consecutive, so subtracting GL_CLIP_PLANE0 gives an index of 0 or 1, the
   range of the kept plane arrays. */
#define GL_CLIP_PLANE0 0x3000
#define GL_CLIP_PLANE1 0x3001

/* Frame and state */
void glClear(GLbitfield mask);
void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha);
void glClearDepth(GLclampd depth);
void glDrawBuffer(GLenum mode);
void glReadBuffer(GLenum mode);
void glFlush(void);
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height);
void glEnable(GLenum cap);
void glDisable(GLenum cap);
void glHint(GLenum target, GLenum mode);
void glDepthFunc(GLenum func);
void glBlendFunc(GLenum sfactor, GLenum dfactor);
void glCullFace(GLenum mode);
void glFrontFace(GLenum mode);
void glClipPlane(GLenum plane, const GLdouble* equation);
void glGetIntegerv(GLenum pname, GLint* params);
void glGetDoublev(GLenum pname, GLdouble* params);

/* Matrices */
void glMatrixMode(GLenum mode);
void glLoadIdentity(void);
void glPushMatrix(void);
void glPopMatrix(void);
void glTranslatef(GLfloat x, GLfloat y, GLfloat z);
void glTranslated(GLdouble x, GLdouble y, GLdouble z);
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
void glScalef(GLfloat x, GLfloat y, GLfloat z);

/* Immediate mode */
void glBegin(GLenum mode);
void glEnd(void);
void glVertex3f(GLfloat x, GLfloat y, GLfloat z);
void glTexCoord2f(GLfloat s, GLfloat t);
void glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);

/* Textures and pixels */
void glGenTextures(GLsizei n, GLuint* textures);
void glBindTexture(GLenum target, GLuint texture);
void glTexParameteri(GLenum target, GLenum pname, GLint param);
void glTexParameterf(GLenum target, GLenum pname, GLfloat param);
void glTexEnvf(GLenum target, GLenum pname, GLfloat param);
void glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
                  GLint border, GLenum format, GLenum type, const GLvoid* pixels);
/* Pack alignment pads the rows that glReadPixels writes. At the initial 4, a row of three RGB byte
   pixels, 9 bytes, takes up 12. */
void glPixelStorei(GLenum pname, GLint param);
void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                  GLvoid* pixels);
void glScissor(GLint x, GLint y, GLsizei width, GLsizei height);
void glRasterPos2f(GLfloat x, GLfloat y);
/* The copy lands at the position glRasterPos2f last set, and nothing is drawn if that position
   fell outside the view volume. */
void glCopyPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum type);

#ifdef __cplusplus
}
#endif

#endif

#pragma once

// OpenGL ES 3.0 entry points, linked from libGLESv2 (glvnd dispatches them
// to whichever context is current: SDL's or the offscreen EGL one).
#include <GLES3/gl3.h>

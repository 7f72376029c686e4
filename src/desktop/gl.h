#pragma once
// The OpenGL 3.3 core entry points. The system's libGL exports every one of them directly, so the front end
// calls them without a loader; this is the one place that says so.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>

#pragma once
// The GL ES 2 API, for this folder only.
#include <GLES2/gl2.h>

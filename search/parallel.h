#pragma once

// The one pool of threads lives in the core, where the cross-section's searches reach it too.
#include "core/parallel.h"
